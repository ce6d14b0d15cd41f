// A small deterministic generator of equations in x for the property tests: nested groups, every kind of
// operation, signs before terms and groups, signs before parenthesised signed terms such as +(+55), decimals,
// and x on either side. Most of what it writes passes the input checks; callers filter with the checks.
#pragma once

#include <cstdint>
#include <string>

namespace sorn::testing_support {

// splitmix64: the same sequence on every platform and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A whole number from 0 to n - 1.
  unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }
  // True with probability percent / 100.
  bool Chance(unsigned percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

class EquationGenerator {
 public:
  explicit EquationGenerator(std::uint64_t seed) : random_(seed) {}

  // One equation. `maxDepth` bounds the nesting of groups, `maxOperands` the operands of one layer.
  std::u16string Next(int maxDepth = 4, unsigned maxOperands = 4) {
    maxOperands_ = maxOperands < 2 ? 2 : maxOperands;
    const bool xLeft = random_.Chance(70);
    std::u16string xSide = Side(maxDepth, true);
    std::u16string numberSide = Side(random_.Chance(60) ? 0 : maxDepth - 1, false);
    return xLeft ? xSide + u'=' + numberSide : numberSide + u'=' + xSide;
  }

 private:
  static constexpr char16_t kKinds[][3] = {u"+-", u"\u00B7", u":", u"/", u"\\"};

  std::u16string Number() {
    std::u16string n;
    switch (random_.Below(10)) {
      case 0:
        n = u"0";
        break;
      case 1:
        n = Digits(1 + random_.Below(3));
        n += u'.';
        n += Digits(1 + random_.Below(3));
        break;
      case 2:
        n = u"1";
        break;
      default:
        n = Digits(1 + random_.Below(2));
        break;
    }
    return n;
  }

  std::u16string Digits(unsigned count) {
    std::u16string digits;
    for (unsigned i = 0; i < count; ++i) digits += static_cast<char16_t>(u'0' + random_.Below(10));
    if (digits.size() > 1 && digits[0] == u'0') digits[0] = u'1';
    return digits;
  }

  char16_t Sign() { return random_.Chance(50) ? u'+' : u'-'; }

  // A term: a number or x, sometimes with its sign in parentheses and a sign before those, as +(-5).
  std::u16string Term(bool withX) {
    std::u16string term = withX ? u"x" : Number();
    if (random_.Chance(6)) return std::u16string(1, Sign()) + u'(' + Sign() + term + u')';
    return term;
  }

  // The content of a layer holding x (withX) or not, nested at most `depth` more levels.
  // A compound layer has two or more operands: a pair of parentheses around a lone term is refused.
  std::u16string Layer(int depth, bool withX, bool compound) {
    if (depth <= 0 || (!compound && random_.Chance(25))) return Term(withX);
    const unsigned count = 2 + random_.Below(maxOperands_ - 1);
    const unsigned xAt = random_.Below(count);
    // Now and then a layer that mixes kinds, for the mixing rules.
    const bool mixed = random_.Chance(4);
    const unsigned kind = random_.Below(random_.Chance(50) ? 2 : 5);
    std::u16string layer;
    for (unsigned i = 0; i < count; ++i) {
      const bool x = withX && i == xAt;
      if (i > 0) {
        const std::u16string_view ops = kKinds[mixed ? random_.Below(5) : kind];
        layer += ops[random_.Below(static_cast<unsigned>(ops.size()))];
      }
      // A sign before the first operand, or after an operation.
      if (random_.Chance(i == 0 ? 20 : 12)) layer += Sign();
      if (depth > 1 && random_.Chance(35)) {
        const bool doubled = random_.Chance(2);  // a pair around a pair, for the double-parenthesis rule
        layer += doubled ? u"((" : u"(";
        layer += Layer(depth - 1, x, true);
        layer += doubled ? u"))" : u")";
      } else {
        layer += Term(x);
      }
    }
    return layer;
  }

  std::u16string Side(int depth, bool withX) {
    const bool wrapped = depth > 0 && random_.Chance(5);
    std::u16string side = Layer(depth, withX, wrapped);
    if (wrapped) side = u'(' + side + u')';
    return side;
  }

  Random random_;
  unsigned maxOperands_ = 4;
};

}  // namespace sorn::testing_support
