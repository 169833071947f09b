#pragma once
// The texts of question banks, which often come as HTML: read as the plain
// text a quiz shows, blanks run together.

#include <string>
#include <string_view>

namespace mirvo::authoring {

// What a text in HTML reads as: tags gone (a line break, paragraph or cell
// becomes a blank), character references decoded, blanks run together.
std::string plainTextOfHtml(std::string_view html);

// Blanks of every kind (a no-break space too) run together into one space,
// none at either end.
std::string collapseBlanks(std::string_view s);

// A space, tab, line break, form feed or vertical tab.
bool isBlank(char c);

}  // namespace mirvo::authoring
