/*
 * Builds the import package for a learning platform: scormManifest assembles imsmanifest.xml with
 * XmlWriter from one of two fixed namespace sets, and writeScormPackage zips that manifest
 * together with the page. The manifest always holds one organization, one item and one resource.
 * They are tied together by fixed identifiers: the organizations' default names the organization,
 * and the item's identifierref names the resource. The page is the only file listed, so its media
 * must travel inside it.
 */
#include "authoring/scorm_package.h"

#include <cstdio>

#include "authoring/xml_writer.h"
#include "authoring/zip_writer.h"

namespace mirvo::authoring {
namespace {

using Node = XmlWriter::Node;

// Everything that differs between the two SCORM versions, so the manifest code below can stay the
// same for both. Only the scorm type attribute changes its letter case.
struct Namespaces {
  const char* cp;
  const char* adlcp;
  const char* schemaLocation;
  const char* schemaVersion;
  const char* scormTypeAttribute;
};

constexpr Namespaces kScorm12 = {
    "http://www.imsproject.org/xsd/imscp_rootv1p1p2", "http://www.adlnet.org/xsd/adlcp_rootv1p2",
    "http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd "
    "http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd "
    "http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd",
    "1.2", "adlcp:scormtype"};
constexpr Namespaces kScorm2004 = {
    "http://www.imsglobal.org/xsd/imscp_v1p1", "http://www.adlnet.org/xsd/adlcp_v1p3",
    "http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd "
    "http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd "
    "http://www.adlnet.org/xsd/adlseq_v1p3 adlseq_v1p3.xsd "
    "http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd "
    "http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd",
    "2004 4th Edition", "adlcp:scormType"};

// An identifier of the package from its title, the same for the same quiz:
// a platform that sees it again may offer to replace the old one.
std::string identifierOf(std::string_view title) {
  // Each byte is mixed in by XOR, then the sum is multiplied, wrapping modulo 2^32. The same title
  // therefore always gives the same identifier, and different titles may rarely collide.
  std::uint32_t h = 0x811c9dc5;
  for (char c : title) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193;
  char id[32];
  // The identifier is always "MIRVO-" plus 8 uppercase hex digits, 14 characters, well within the
  // 32-byte buffer.
  std::snprintf(id, sizeof id, "MIRVO-%08X", h);
  return id;
}

}  // namespace

std::string scormManifest(ScormVersion version, std::string_view title, std::span<const std::string> files,
                          std::optional<int> masteryPercent) {
  // Any version other than V12 gets the 2004 set.
  const Namespaces& ns = version == ScormVersion::V12 ? kScorm12 : kScorm2004;
  XmlWriter m;
  Node* manifest = m.element(nullptr, "manifest");
  m.attribute(manifest, "identifier", identifierOf(title));
  m.attribute(manifest, "version", "1.0");
  m.attribute(manifest, "xmlns", ns.cp);
  m.attribute(manifest, "xmlns:adlcp", ns.adlcp);
  m.attribute(manifest, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  // Only 2004 declares the sequencing, navigation and simple-sequencing prefixes its
  // schemaLocation also lists.
  if (version == ScormVersion::V2004) {
    m.attribute(manifest, "xmlns:adlseq", "http://www.adlnet.org/xsd/adlseq_v1p3");
    m.attribute(manifest, "xmlns:adlnav", "http://www.adlnet.org/xsd/adlnav_v1p3");
    m.attribute(manifest, "xmlns:imsss", "http://www.imsglobal.org/xsd/imsss");
  }
  m.attribute(manifest, "xsi:schemaLocation", ns.schemaLocation);
  Node* metadata = m.element(manifest, "metadata");
  m.element(metadata, "schema", "ADL SCORM");
  m.element(metadata, "schemaversion", ns.schemaVersion);
  Node* organizations = m.element(manifest, "organizations");
  // Must equal the organization's identifier set two lines down, or the platform finds no default
  // organization.
  m.attribute(organizations, "default", "ORG-1");
  Node* organization = m.element(organizations, "organization");
  m.attribute(organization, "identifier", "ORG-1");
  m.element(organization, "title", title);
  Node* item = m.element(organization, "item");
  m.attribute(item, "identifier", "ITEM-1");
  // Must equal the resource identifier "RES-1" set further down.
  m.attribute(item, "identifierref", "RES-1");
  m.element(item, "title", title);
  // 1.2 platforms read the pass mark here; 2004 ones take the status the
  // page reports.
  if (version == ScormVersion::V12 && masteryPercent) {
    m.element(item, "adlcp:masteryscore", std::to_string(*masteryPercent));
  }
  Node* resources = m.element(manifest, "resources");
  Node* resource = m.element(resources, "resource");
  m.attribute(resource, "identifier", "RES-1");
  m.attribute(resource, "type", "webcontent");
  m.attribute(resource, ns.scormTypeAttribute, "sco");
  // The launch page is the first file. With an empty list it falls back to the page name, so href
  // is never empty.
  m.attribute(resource, "href", files.empty() ? std::string(kScormPageName) : files.front());
  for (const std::string& f : files) m.attribute(m.element(resource, "file"), "href", f);
  return m.print();
}

bool writeScormPackage(ScormVersion version, std::string_view title, std::string_view page,
                       std::optional<int> masteryPercent, std::vector<std::uint8_t>& zip, Message& error) {
  // Only the page is listed, matching the two entries written to the zip below.
  const std::vector<std::string> files = {std::string(kScormPageName)};
  const std::string manifest = scormManifest(version, title, files, masteryPercent);
  const std::vector<ZipEntry> entries = {
      {std::string(kScormManifestName), std::vector<std::uint8_t>(manifest.begin(), manifest.end())},
      {std::string(kScormPageName), std::vector<std::uint8_t>(page.begin(), page.end())},
  };
  // A false result comes from writeZip, with `error` as it set it.
  return writeZip(entries, zip, error);
}

}  // namespace mirvo::authoring
