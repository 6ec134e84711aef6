#pragma once

#include <string_view>

namespace hydro {

// Whether text is a well-formed XML document of the plain kind workbook
// parts are: elements, attributes in quotes, text, comments, CDATA,
// processing instructions; no document type; names in ASCII; references
// only to the five named entities and to characters U+0001..U+10FFFF;
// elements nested at most kMaxXmlDepth deep. Throws std::invalid_argument
// saying what is wrong and where. orcus's parser asserts on, or reads past,
// some documents outside this kind; none reaches it.
inline constexpr int kMaxXmlDepth = 256;
void CheckXmlForm(std::string_view text);

}  // namespace hydro
