// Checks on the MathML of an expression line, for any test that shows report steps as MathML: that it is
// well-formed XML made of the MathML Core elements the writer uses, and that its text, read in order, shows the
// line's numbers and operations in the line's order.
//
// "In order" means: the text of the <mn>, <mi> and <mo> elements in document order, less the <mo> "(" and ")",
// equals ShownTokens(line): the line's numbers, x, signs, operations and "=" in the line's order, less ":", "/" and
// "\" (drawn as the fraction, the superscript and the radical) and less the index 2 of a square root, with "-"
// shown as "−" (U+2212).
#pragma once

#include <utf8.h>
#include <pugixml.hpp>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sorn::testing_support {

struct MathCheck {
  std::string Error;                   // empty when the text passes every check
  std::vector<std::u16string> Tokens;  // the token elements' text in document order, less "(" and ")"
};

namespace mathml_check_detail {

inline bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (const std::string_view n : names) {
    if (name == n) return true;
  }
  return false;
}

// pugixml lets an unknown entity through; XML allows only the five predefined ones and character references.
inline bool EntitiesAreKnown(std::string_view xml) {
  for (std::size_t at = xml.find('&'); at != std::string_view::npos; at = xml.find('&', at + 1)) {
    const std::string_view rest = xml.substr(at);
    bool known = rest.starts_with("&#");
    for (const std::string_view entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
      known |= rest.starts_with(entity);
    }
    if (!known) return false;
  }
  return true;
}

}  // namespace mathml_check_detail

// Parses `mathml` (with pugixml) and walks it without recursion, so any depth is checked.
inline MathCheck CheckMathML(std::u16string_view mathml) {
  using namespace mathml_check_detail;
  MathCheck check;
  const std::string xml = utf8::utf16to8(std::u16string(mathml));
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    check.Error =
        std::string("not well-formed XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset);
    return check;
  }
  if (!EntitiesAreKnown(xml)) {
    check.Error = "an unknown entity";
    return check;
  }
  std::size_t roots = 0;
  for (const pugi::xml_node node : document.children()) roots += node.type() == pugi::node_element ? 1u : 0u;
  const pugi::xml_node math = document.document_element();
  if (roots != 1 || std::string_view(math.name()) != "math" ||
      std::string_view(math.attribute("xmlns").value()) != "http://www.w3.org/1998/Math/MathML") {
    check.Error = "not one <math> element in the MathML namespace";
    return check;
  }
  for (pugi::xml_node node = math; node;) {
    const std::string_view name = node.name();
    if (node.type() == pugi::node_element) {
      if (!IsOneOf(name, {"math", "mrow", "mn", "mi", "mo", "mfrac", "msup", "msqrt", "mroot"})) {
        check.Error = "an element <" + std::string(name) + ">";
        return check;
      }
      std::size_t elements = 0;
      std::size_t texts = 0;
      for (const pugi::xml_node child : node.children()) {
        elements += child.type() == pugi::node_element ? 1u : 0u;
        texts += child.type() == pugi::node_pcdata ? 1u : 0u;
      }
      const bool token = IsOneOf(name, {"mn", "mi", "mo"});
      if (token ? (elements != 0 || texts != 1) : texts != 0) {
        check.Error = "<" + std::string(name) + "> with text and elements mixed, or a token without text";
        return check;
      }
      if (IsOneOf(name, {"mfrac", "msup", "mroot"}) && elements != 2) {
        check.Error = "<" + std::string(name) + "> without exactly two children";
        return check;
      }
      if (token) {
        const std::string_view text = node.child_value();
        if (!(name == "mo" && (text == "(" || text == ")"))) check.Tokens.push_back(utf8::utf8to16(std::string(text)));
      }
    }
    // The next node in document order, children first.
    if (node.type() == pugi::node_element && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != math && !node.next_sibling()) node = node.parent();
    node = node && node != math ? node.next_sibling() : pugi::xml_node();
  }
  return check;
}

// The tokens of `line` that its MathML shows, in order (see the top of this file).
inline std::vector<std::u16string> ShownTokens(std::u16string_view line) {
  const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  std::vector<std::u16string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char16_t c = line[i];
    if (isDigit(c)) {
      const std::size_t begin = i;
      while (i < line.size() &&
             (isDigit(line[i]) || line[i] == u'.' || line[i] == u'E' || (line[i] == u'-' && line[i - 1] == u'E'))) {
        ++i;
      }
      tokens.emplace_back(line.substr(begin, i - begin));
      continue;
    }
    ++i;
    if (c == u'(' || c == u')' || c == u':' || c == u'/') continue;
    if (c == u'\\') {
      // The index of a square root: "2" right after "\", in as many pairs of parentheses as it likes.
      std::size_t opened = 0;
      while (i + opened < line.size() && line[i + opened] == u'(') ++opened;
      const std::size_t two = i + opened;
      const auto numberGoesOn = [&](std::size_t at) {
        return at < line.size() && (isDigit(line[at]) || line[at] == u'.' || line[at] == u'E');
      };
      bool square = two < line.size() && line[two] == u'2' && !numberGoesOn(two + 1);
      for (std::size_t k = 0; square && k < opened; ++k) {
        square = two + 1 + k < line.size() && line[two + 1 + k] == u')';
      }
      if (square) i = two + 1 + opened;
      continue;
    }
    tokens.emplace_back(1, c == u'-' ? u'\u2212' : c);
  }
  return tokens;
}

}  // namespace sorn::testing_support
