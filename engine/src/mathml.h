// MathML Core for an expression line, so that a step of the report can be shown as typeset mathematics.
#pragma once

#include <string>

#include "expression.h"

namespace sorn {

// One <math xmlns="http://www.w3.org/1998/Math/MathML" display="block"> element for the whole line; a line with
// "=" is one <mrow> with <mo>=</mo> between its sides (and nothing after it for a line ending in "=").
//
// Numbers are <mn> with the number as written, x is <mi>x</mi>, a sign is <mrow><mo form="prefix">…</mo> operand
// </mrow> with every sign of a run as written. "+" and "·" (U+00B7) are <mo> of themselves; "-", as a sign or as
// an operation, is <mo>−</mo> (U+2212). a:b is <mfrac>, a/b (a to the power b) is <msup>, a\b (the b-th root of a)
// is <msqrt> when b is the number 2 without a sign (in parentheses or not) and <mroot> otherwise. Each sum or
// product is one <mrow> with its operands in a row: a chain 1+2-3 is one row.
//
// Parentheses come from the tree, not from the text: a pair, <mrow><mo>(</mo> … <mo>)</mo></mrow>, stands where the
// picture read by the usual rules (powers first, then products, then sums; a fraction, a radical, a number and x
// are units) would otherwise group differently, and nowhere else:
//   - around a sum that is the right operand of a sum (a-(b+c)), or an operand of a product ((a+b)·c, a·(b+c));
//   - around a product that is the right operand of a product (a·(b·c));
//   - around any base of a power but a number or x ((a+b)^c, (a^b)^c for a/b/c, (-2)^2, (a/b)^c, (√a)^c);
//   - around a sum, a product or a power after a sign (-(a+b), -(a·b), -(a^b)).
// Numerator, denominator, exponent, radicand, root index and each side of "=" never get a pair of their own:
// the fraction bar, the superscript and the radical already group. So the text's parentheses around a term, as in
// the signed notation's +(3), are not drawn. Text content is escaped for XML.
//
// Read in document order, the text of the <mn>, <mi> and <mo> elements, less the <mo> "(" and ")", gives the
// line's numbers, x, signs, operations and "=" in the line's order, except ":", "/" and "\" (shown by the
// layout) and the index 2 of a square root.
std::u16string WriteMathML(const ExpressionLine& line);

}  // namespace sorn
