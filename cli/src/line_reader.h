// Lines of an input stream for the line-by-line modes of sorn-cli, read in large pieces.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace sorn::cli {

// Reads the lines of a stream: a line ends with "\n" or "\r\n" (neither is part of the line), and the last line
// may lack its line end. Input is taken from the stream's buffer in pieces of up to 64 kB, as much as is at hand,
// so one line costs no call into the stream. Before the reader would wait for input that has not arrived yet (or
// for the end of the input), it calls the `beforeWait` it was given: a mode flushes its answers there, so a program
// that writes a line and waits for the answer gets it, while answers to input that is already waiting are written
// together. Memory is in proportion to the longest line; after a line longer than 1 MB it is given back.
class LineReader {
 public:
  enum class Status {
    Line,   // the next line is in Line()
    End,    // no more lines
    Error,  // the stream could not be read
  };

  explicit LineReader(std::istream& in) : in_(in) {}

  // Reads the next line; beforeWait() is called (any number of times) before reading could wait.
  template <typename BeforeWait>
  Status Next(BeforeWait&& beforeWait) {
    for (;;) {
      if (TakeLine()) return Status::Line;
      const Status status = Fill(beforeWait);
      if (status != Status::Line) {
        if (status == Status::End && TakeLastLine()) return Status::Line;
        return status;
      }
    }
  }

  // The line Next found, valid until the next call of Next or ReleaseLargeLine.
  std::string_view Line() const { return line_; }
  // The number of the line Next found, counted from 1; after End or Error, the number of the last line read.
  std::size_t LineNumber() const { return lineNumber_; }
  // Gives back the memory of a line longer than 1 MB (Line() is then empty); call it once the line is used.
  void ReleaseLargeLine();

 private:
  template <typename BeforeWait>
  Status Fill(BeforeWait& beforeWait) {
    if (Available() == 0) {
      beforeWait();
      if (!WaitForInput()) return failed_ ? Status::Error : Status::End;
    }
    return TakeInput() ? Status::Line : Status::Error;
  }

  bool TakeLine();
  bool TakeLastLine();
  // How many bytes the stream has at hand (0 when reading would wait, or at the end), or 0 after an error.
  std::size_t Available();
  // Waits until input arrives: false at the end of the input or on an error (failed_).
  bool WaitForInput();
  // Moves what the stream has at hand into the buffer; false on an error.
  bool TakeInput();

  std::istream& in_;
  std::string buffer_;
  std::size_t begin_ = 0;    // of the unread bytes in buffer_
  std::size_t end_ = 0;      // of the bytes in buffer_
  std::size_t scanned_ = 0;  // bytes from begin_ on known to hold no "\n"
  std::string_view line_;
  std::size_t lineNumber_ = 0;
  bool failed_ = false;
};

}  // namespace sorn::cli
