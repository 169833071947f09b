#pragma once
// A quiz packaged for a learning platform: SCORM 1.2 or 2004 (4th edition),
// one organization, one item, one resource (the page, a SCO that reports
// its score), as a zip the platform imports.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/messages.h"

namespace mirvo::authoring {

enum class ScormVersion { V12, V2004 };

inline constexpr std::string_view kScormManifestName = "imsmanifest.xml";

// "1.2" or "2004": as `mirvo export --scorm` takes it and the page reports it.
constexpr std::string_view scormVersionName(ScormVersion version) { return version == ScormVersion::V12 ? "1.2" : "2004"; }
inline constexpr std::string_view kScormPageName = "index.html";

// imsmanifest.xml (UTF-8, no byte-order mark) listing `files`, the first
// of which is the page. `title` is UTF-8.
std::string scormManifest(ScormVersion version, std::string_view title, std::span<const std::string> files,
                          std::optional<int> masteryPercent);

// The zip: the manifest and the page (which carries its media inside it).
bool writeScormPackage(ScormVersion version, std::string_view title, std::string_view page,
                       std::optional<int> masteryPercent, std::vector<std::uint8_t>& zip, Message& error);

}  // namespace mirvo::authoring
