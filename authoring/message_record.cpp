#include "authoring/message_record.h"

#include <array>
#include <cstddef>
#include <utility>

#include <nlohmann/json.hpp>


namespace mirvo::authoring {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMessageCount = static_cast<std::size_t>(MessageId::Count);

// The name of an identifier, read at compile time from the compiler's own
// spelling of the template (GCC: "[with MessageId id = ns::MessageId::Name;
// …]", Clang: "[id = ns::MessageId::Name]"). The table below is checked
// against known names, so a compiler that spells it otherwise fails to build
// rather than keeping records under wrong names.
template <MessageId id>
constexpr std::string_view nameOf() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view marker = "MessageId::";
  constexpr std::size_t last = signature.rfind(marker);
  if constexpr (last == std::string_view::npos) {
    return {};
  } else {
    constexpr std::size_t from = last + marker.size();
    constexpr std::size_t to = signature.find_first_of(";]", from);
    return signature.substr(from, to - from);
  }
}

template <std::size_t... Index>
constexpr std::array<std::string_view, kMessageCount> namesOf(std::index_sequence<Index...>) {
  return {nameOf<static_cast<MessageId>(Index)>()...};
}

constexpr std::array<std::string_view, kMessageCount> kNames = namesOf(std::make_index_sequence<kMessageCount>());

static_assert(kNames.front() == "AsWritten");
static_assert(kNames[static_cast<std::size_t>(MessageId::ImportCount)] == "ImportCount");
static_assert(kNames.back() != "" && kNames.back().find_first_of(" :()") == std::string_view::npos);

// Deep enough for any message the catalog nests (a count inside a count
// inside a count); a record nested deeper is no record.
constexpr int kDeepestRecord = 8;

Json jsonOf(const Message& m) {
  Json args = Json::array();
  for (const std::string& arg : m.args) args.push_back(arg);
  for (const auto& [at, inner] : m.inner) {
    if (at < args.size()) args[at] = jsonOf(inner);
  }
  return Json{{"id", std::string(messageName(m.id))}, {"args", std::move(args)}};
}

std::optional<Message> messageOf(const Json& json, int depth) {
  if (depth > kDeepestRecord || !json.is_object()) return std::nullopt;
  const auto id = json.find("id");
  const auto args = json.find("args");
  if (id == json.end() || !id->is_string() || args == json.end() || !args->is_array()) return std::nullopt;
  const std::optional<MessageId> named = messageNamed(id->get_ref<const std::string&>());
  if (!named) return std::nullopt;
  Message m;
  m.id = *named;
  for (const Json& arg : *args) {
    if (arg.is_string()) {
      m.args.push_back(arg.get<std::string>());
      continue;
    }
    std::optional<Message> inner = messageOf(arg, depth + 1);
    if (!inner) return std::nullopt;
    m.inner.emplace_back(m.args.size(), std::move(*inner));
    m.args.emplace_back();
  }
  return m;
}

}  // namespace

std::string_view messageName(MessageId id) {
  const auto index = static_cast<std::size_t>(id);
  return index < kMessageCount ? kNames[index] : std::string_view();
}

std::optional<MessageId> messageNamed(std::string_view name) {
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    if (!name.empty() && kNames[i] == name) return static_cast<MessageId>(i);
  }
  return std::nullopt;
}

std::string messageRecord(const Message& m) {
  // An argument that is no UTF-8 is kept with U+FFFD where it breaks, as it would be shown.
  constexpr int kOnOneLine = -1;
  constexpr bool kAsciiOnly = false;
  return jsonOf(m).dump(kOnOneLine, ' ', kAsciiOnly, Json::error_handler_t::replace);
}

std::optional<Message> messageFromRecord(std::string_view record) {
  constexpr bool kAllowExceptions = false;
  const Json json = Json::parse(record.begin(), record.end(), nullptr, kAllowExceptions);
  if (json.is_discarded()) return std::nullopt;
  return messageOf(json, 0);
}

}  // namespace mirvo::authoring
