// The forming steps: peel the layers around x until the equation begins +(x)=.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorn {

struct Forming {
  std::u16string SkapingList;   // HashList of equations, the first the normal form
  std::size_t Skapingar = 0;    // items appended after the first
  std::u16string FinalEquation; // begins with +(x)=
};

// Throws Refusal when x is an exponent or a root index.
Forming FormSteps(std::u16string_view normalForm);

}  // namespace sorn
