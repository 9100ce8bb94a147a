// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qirvan {

// The program's versions, all in one place:
// - versionText: the version this build is, as the product site publishes it in the
//   version file; the update check compares it, and --version prints it.
// - aboutVersionText: what the About window has always said; it was never brought
//   up to date, and it stays as users know it.
// - The package version (2.6.0, the project's version in CMakeLists.txt) is the same
//   release in Debian's three-part form.
inline constexpr std::u16string_view versionText = u"2.6.0.0";
inline constexpr std::u16string_view aboutVersionText = u"2.5.5.5";

// A version file longer than this cannot hold a version number: it counts as a
// different version without being read any further.
inline constexpr std::size_t versionBodyLimit = 64 * 1024;

// The version file on the product site: "http://<host>/<host>.lastversion.txt".
std::string versionFileUrl(std::string_view siteHost);

// Whether a fetched version file offers another version than ours: the whole text is
// compared, case-sensitively and untrimmed, so a line break or a byte-order mark
// makes it different. An older number offers an update just as a newer one does.
bool offersOtherVersion(std::u16string_view fetchedText);

// The charset parameter of a Content-Type value ("text/plain; charset=UTF-8"), unquoted.
// nullopt when the value names none; an empty string when the parameter is empty.
std::optional<std::string> contentTypeCharset(std::string_view contentType);

} // namespace qirvan
