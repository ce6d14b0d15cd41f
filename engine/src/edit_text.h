// A text that a scan edits by deleting characters near its moving position, as the sign and parenthesis passes do.
// It is kept as a gap buffer in one array: reading any position costs O(1); deleting the first character costs
// O(1); deleting elsewhere costs O(1) plus the distance from the previous deletion. A scan that moves forward and
// deletes near its position is therefore linear in the length of the text, where erasing from a plain string is
// quadratic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace sorn {

class EditText {
 public:
  explicit EditText(std::u16string_view text) : buffer_(text) {}
  explicit EditText(std::u16string&& text) : buffer_(std::move(text)) {}

  long long Length() const noexcept { return static_cast<long long>(LeftSize() + (buffer_.size() - right_)); }
  bool Empty() const noexcept { return Length() == 0; }

  // The character at 1-based position i, or 0 ("no character") outside 1..Length().
  char16_t At(long long i) const noexcept {
    if (i < 1 || i > Length()) return u'\0';
    const auto k = static_cast<std::size_t>(i - 1);
    const std::size_t leftSize = LeftSize();
    return k < leftSize ? buffer_[head_ + k] : buffer_[right_ + (k - leftSize)];
  }

  // Deletes the character at 1-based position i, which must lie in 1..Length().
  void DeleteAt(long long i) noexcept {
    if (i == 1 && LeftSize() > 0) {
      ++head_;
      return;
    }
    MoveGap(static_cast<std::size_t>(i - 1));
    ++right_;
  }

  std::u16string Text() const& {
    std::u16string text(buffer_, head_, LeftSize());
    text.append(buffer_, right_);
    return text;
  }

  std::u16string Text() && {
    buffer_.erase(gap_, right_ - gap_);
    buffer_.erase(0, head_);
    return std::move(buffer_);
  }

 private:
  std::size_t LeftSize() const noexcept { return gap_ - head_; }

  // Moves characters across the gap until k characters stand before it.
  void MoveGap(std::size_t k) noexcept {
    while (LeftSize() > k) buffer_[--right_] = buffer_[--gap_];
    while (LeftSize() < k) buffer_[gap_++] = buffer_[right_++];
  }

  // The text is buffer_[head_, gap_) followed by buffer_[right_, end).
  std::u16string buffer_;
  std::size_t head_ = 0;
  std::size_t gap_ = 0;
  std::size_t right_ = 0;
};

}  // namespace sorn
