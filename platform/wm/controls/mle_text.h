// The text of a multi-line edit: hard lines in blocks, with running counts of insertion points
// and display rows per block in Fenwick trees, so that finding the line of an insertion point,
// the start of a line, the line of a display row, an insertion and a deletion cost logarithmic
// time in the number of blocks plus at most one block's worth of lines.
//
// Insertion points: every character and every line end counts one.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// CR LF, LF and a lone CR each become one '\n'.
std::string NormaliseLineEnds(std::string_view in);

class MleText {
 public:
  MleText();
  size_t Length() const { return mPoints - 1; }  // the last line has no line end
  size_t Lines() const { return mLines; }
  size_t LineOf(size_t point) const;       // the hard line holding point (clamped)
  size_t LineStart(size_t line) const;     // its first insertion point
  const std::string& Line(size_t line) const;
  // Inserts text (line ends as '\n') at point; answers the point after it.
  size_t Insert(size_t point, std::string_view text);
  void Erase(size_t from, size_t to);
  // [from, to) with line ends as CR LF or '\n'.
  std::string Range(size_t from, size_t to, bool crlf) const;
  size_t CrLfLength() const { return Length() + Lines() - 1; }

  // Display rows: each line has at least one; set by the wrapping of the control.
  size_t Rows(size_t line) const;
  void SetRows(size_t line, size_t rows);
  size_t TotalRows() const { return mRows; }
  size_t RowOfLine(size_t line) const;  // the display row of the line's first row
  // The line holding display row `row` (clamped) and the row's index inside it.
  size_t LineOfRow(size_t row, size_t* rowInLine) const;

 private:
  struct Block {
    std::vector<std::string> lines;
    std::vector<size_t> rows;
    size_t points = 0;  // sum of (length + 1)
    size_t rowSum = 0;
  };
  static constexpr size_t kMaxBlock = 512;
  // Block and index inside it of a line.
  size_t Locate(size_t line, size_t* index) const;
  size_t BlockOfPoint(size_t point, size_t* before) const;
  void Adjust(size_t block, long long dPoints, long long dRows);
  void Rebuild();  // block structure changed: every prefix again
  void SplitIfLarge(size_t block);

  std::vector<Block> mBlocks;
  std::vector<size_t> mLineStarts;                // first line of each block
  std::vector<long long> mFenPoints, mFenRows, mFenLines;  // 1-based Fenwick trees over blocks
  size_t mPoints = 1, mRows = 1, mLines = 1;
};

}  // namespace pm
