#pragma once
// XML documents built as a tree and printed by rapidxml, which escapes what
// it must: the question bank's file and the learning platform's manifest.

#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>

#include <iterator>
#include <string>
#include <string_view>

namespace mirvo::authoring {

class XmlWriter {
 public:
  using Node = rapidxml::xml_node<char>;

  // An element under `parent` (the document when null), with `value` as
  // its text when not empty. Names are literals; values are copied.
  Node* element(Node* parent, const char* name, std::string_view value = {}) {
    Node* n = doc_.allocate_node(rapidxml::node_element, name, value.empty() ? nullptr : copy(value), 0, value.size());
    (parent ? parent : static_cast<Node*>(&doc_))->append_node(n);
    return n;
  }
  void attribute(Node* n, const char* name, std::string_view value) {
    n->append_attribute(doc_.allocate_attribute(name, copy(value), 0, value.size()));
  }
  // The document as UTF-8 (no byte-order mark) behind its declaration.
  std::string print() {
    Node* declaration = doc_.allocate_node(rapidxml::node_declaration);
    declaration->append_attribute(doc_.allocate_attribute("version", "1.0"));
    declaration->append_attribute(doc_.allocate_attribute("encoding", "UTF-8"));
    doc_.prepend_node(declaration);
    std::string s;
    rapidxml::print(std::back_inserter(s), doc_, 0);
    return s;
  }

 private:
  const char* copy(std::string_view s) { return doc_.allocate_string(s.data(), s.size()); }
  rapidxml::xml_document<char> doc_;
};

}  // namespace mirvo::authoring
