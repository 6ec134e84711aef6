// A single pass over the bytes with a stack of open element names.
#include "workbook/read/xml_form.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace hydro {
namespace {

// Longest text allowed between & and ;. "#x10FFFF" is 8 characters, so any longer name fails
// before its digits are read.
constexpr std::size_t kMaxReferenceLength = 10;  // "#x10FFFF" and the like

// Names are limited to these ASCII characters.
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Checker {
 public:
  explicit Checker(std::string_view text) : t_(text) {}

  // Skips a UTF-8 byte order mark, then allows only markup and whitespace around one root element.
  // Element reads the root through its closing tag, so "<a/><b/>" fails at the second '<'.
  void Document() {
    if (t_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    bool rootSeen = false;
    while (at_ < t_.size()) {
      if (t_[at_] == '<') {
        if (Markup()) continue;  // a declaration, a comment
        if (rootSeen && open_.empty()) Fail("a second root element");
        // A closing tag can reach this point only when nothing is open.
        if (At("</")) Fail("a closing tag without its element");
        rootSeen = true;
        Element();
      } else if (IsSpace(t_[at_])) {
        ++at_;
      } else {
        Fail("text outside the root element");
      }
    }
    if (!rootSeen) Fail("no root element");
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::invalid_argument("XML: " + what + " at byte " + std::to_string(at_));
  }
  bool At(std::string_view s) const { return t_.substr(at_).starts_with(s); }
  // Moves past the first later occurrence of end, such as the "-->" of a comment, and fails when
  // end never comes.
  void SkipTo(std::string_view end, const char* what) {
    const std::size_t found = t_.find(end, at_);
    if (found == std::string_view::npos) Fail(std::string("an unclosed ") + what);
    at_ = found + end.size();
  }
  // A processing instruction or a comment, anywhere; false for anything else.
  bool Markup() {
    if (At("<?")) {
      SkipTo("?>", "declaration");
    } else if (At("<!--")) {
      SkipTo("-->", "comment");
    } else if (At("<!")) {
      // CDATA is allowed only inside an element; a <!DOCTYPE or any other <! declaration fails
      // anywhere.
      if (open_.empty() || !At("<![CDATA[")) Fail("a document type or an unknown declaration");
      SkipTo("]]>", "CDATA section");
    } else {
      return false;
    }
    return true;
  }
  std::string_view Name() {
    const std::size_t start = at_;
    if (at_ >= t_.size() || !IsNameStart(t_[at_])) Fail("a bad name");
    while (at_ < t_.size() && IsNameChar(t_[at_])) ++at_;
    return t_.substr(start, at_ - start);
  }
  void Spaces() {
    while (at_ < t_.size() && IsSpace(t_[at_])) ++at_;
  }
  // Checks a reference starting at '&' and leaves at_ past its ';'. "&#x41;" gives name "#x41",
  // hex digits "41" and point 65. The check after each digit keeps point at most 0x10FFFF, so the
  // sum cannot overflow.
  void Reference() {
    ++at_;  // '&'
    const std::size_t end = t_.find(';', at_);
    if (end == std::string_view::npos || end - at_ > kMaxReferenceLength) Fail("a bad reference");
    const std::string_view name = t_.substr(at_, end - at_);
    at_ = end + 1;
    if (name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot") return;
    if (name.size() < 2 || name[0] != '#') Fail("an unknown entity");
    // Only a lowercase x marks hex, so "#X41" is read as decimal and fails at X.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) Fail("a bad character reference");
    unsigned long point = 0;
    for (const char c : digits) {
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      if (d < 0) Fail("a bad character reference");
      point = point * (hex ? 16 : 10) + d;
      if (point > 0x10FFFF) Fail("a character reference beyond U+10FFFF");
    }
    // Zero and the surrogate range D800..DFFF are not characters.
    if (point == 0 || (point >= 0xD800 && point <= 0xDFFF)) Fail("a bad character reference");
  }
  // The root element with everything in it.
  void Element() {
    // An empty-element tag such as <a/> leaves nothing open and has no content.
    OpenTag();
    if (!open_.empty()) Content();
  }
  // Reads a name, optional spaces, '=', spaces and a value in single or double quotes; the value
  // may hold neither '<' nor a zero byte, and each '&' must start a valid reference.
  void Attribute() {
    Name();
    Spaces();
    if (at_ >= t_.size() || t_[at_] != '=') Fail("an attribute without a value");
    ++at_;
    Spaces();
    if (at_ >= t_.size() || (t_[at_] != '"' && t_[at_] != '\'')) Fail("an unquoted attribute");
    const char quote = t_[at_++];
    while (true) {
      if (at_ >= t_.size()) Fail("an unclosed attribute value");
      const char c = t_[at_];
      if (c == quote) break;
      if (c == '<' || c == '\0') Fail("a bad character in an attribute value");
      if (c == '&') {
        Reference();
      } else {
        ++at_;
      }
    }
    ++at_;
  }
  // Text and elements up to the closing tag of the root.
  void Content() {
    // Runs until the stack empties at the root's closing tag; text bytes other than '&' and zero
    // are passed over.
    while (!open_.empty()) {
      if (at_ >= t_.size()) Fail("an unclosed element");
      const char c = t_[at_];
      if (c == '<') {
        if (Markup()) continue;
        if (At("</")) {
          at_ += 2;
          // A closing tag must match the innermost open element, so "<a><b></a>" fails at </a>.
          if (Name() != open_.back()) Fail("a closing tag of another element");
          Spaces();
          if (at_ >= t_.size() || t_[at_] != '>') Fail("an unclosed closing tag");
          ++at_;
          open_.pop_back();
        } else {
          OpenTag();
        }
      } else if (c == '&') {
        Reference();
      } else if (c == '\0') {
        Fail("a zero byte");
      } else {
        ++at_;
      }
    }
  }
  // A start tag; an element that is not empty stays open.
  void OpenTag() {
    // Leaves at_ after '>' or '/>'; the names pushed are views into t_.
    ++at_;
    const std::string_view name = Name();
    while (true) {
      Spaces();
      if (at_ >= t_.size()) Fail("an unclosed tag");
      if (At("/>")) {
        at_ += 2;
        return;
      }
      if (t_[at_] == '>') {
        ++at_;
        // Only elements that stay open count, so a self-closing element just below the limit still
        // passes.
        if (open_.size() >= static_cast<std::size_t>(kMaxXmlDepth))
          Fail("elements nested too deep");
        open_.push_back(name);
        return;
      }
      Attribute();
    }
  }

  // Not owned: the text must outlive the Checker, as it does within CheckXmlForm.
  std::string_view t_;
  std::size_t at_ = 0;
  std::vector<std::string_view> open_;
};

}  // namespace

void CheckXmlForm(std::string_view text) {
  Checker(text).Document();
}

}  // namespace hydro
