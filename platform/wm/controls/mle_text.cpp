// The multi-line edit's text model (see mle_text.h).
#include "wm/controls/mle_text.h"

#include <algorithm>

#include "wm/controls/fenwick.h"

namespace pm {

// Keeps text as lines grouped into blocks, each line paired with its count of display rows, and
// converts between points, lines and rows. Three Fenwick trees hold points, rows and lines per
// block, so a lookup finds the block through a tree and then walks the lines inside it. Edits
// change a block and must update its sums, the trees and the totals together; a change in the
// number of blocks needs Rebuild. Insert splits only at '\n', so "\r\n" and lone '\r' have to be
// turned into '\n' beforehand.
std::string NormaliseLineEnds(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Even empty text has one line, with one row and one point for its line end. Lookups rely on this
// when they compute mLines - 1 and mRows - 1, which would wrap round at zero.
MleText::MleText() {
  mBlocks.push_back(Block{{std::string()}, {1}, 1, 1});
  Rebuild();
}

// Recomputes trees and totals from the blocks' own sums. It is needed whenever blocks are added or
// removed, since the trees are indexed by block position.
void MleText::Rebuild() {
  size_t n = mBlocks.size();
  mFenPoints.assign(n + 1, 0);
  mFenRows.assign(n + 1, 0);
  mFenLines.assign(n + 1, 0);
  mPoints = mRows = mLines = 0;
  for (size_t b = 0; b < n; ++b) {
    FenAdd(mFenPoints, b, static_cast<long long>(mBlocks[b].points));
    FenAdd(mFenRows, b, static_cast<long long>(mBlocks[b].rowSum));
    FenAdd(mFenLines, b, static_cast<long long>(mBlocks[b].lines.size()));
    mPoints += mBlocks[b].points;
    mRows += mBlocks[b].rowSum;
    mLines += mBlocks[b].lines.size();
  }
}

// Takes signed changes so that one path serves growth and shrinkage. Line counts are not covered:
// callers that add or remove lines update mFenLines and mLines themselves.
void MleText::Adjust(size_t block, long long dPoints, long long dRows) {
  Block& b = mBlocks[block];
  b.points = static_cast<size_t>(static_cast<long long>(b.points) + dPoints);
  b.rowSum = static_cast<size_t>(static_cast<long long>(b.rowSum) + dRows);
  FenAdd(mFenPoints, block, dPoints);
  FenAdd(mFenRows, block, dRows);
  mPoints = static_cast<size_t>(static_cast<long long>(mPoints) + dPoints);
  mRows = static_cast<size_t>(static_cast<long long>(mRows) + dRows);
}

// Lines past the end are clamped to the last one. The index is what remains after subtracting the
// lines in all earlier blocks.
size_t MleText::Locate(size_t line, size_t* index) const {
  line = std::min(line, mLines - 1);
  size_t b = FenLowerBound(mFenLines, static_cast<long long>(line));
  b = std::min(b, mBlocks.size() - 1);
  *index = line - static_cast<size_t>(FenQuery(mFenLines, b));
  return b;
}

size_t MleText::BlockOfPoint(size_t point, size_t* before) const {
  size_t b = FenLowerBound(mFenPoints, static_cast<long long>(point));
  b = std::min(b, mBlocks.size() - 1);
  *before = static_cast<size_t>(FenQuery(mFenPoints, b));
  return b;
}

size_t MleText::LineOf(size_t point) const {
  point = std::min(point, Length());
  size_t before;
  size_t b = BlockOfPoint(point, &before);
  size_t line = static_cast<size_t>(FenQuery(mFenLines, b));
  const Block& blk = mBlocks[b];
  size_t at = before;
  for (size_t i = 0; i < blk.lines.size(); ++i) {
    size_t next = at + blk.lines[i].size() + 1;
    if (point < next || i + 1 == blk.lines.size()) return line + i;
    at = next;
  }
  return line;
}

size_t MleText::LineStart(size_t line) const {
  size_t i;
  size_t b = Locate(line, &i);
  size_t at = static_cast<size_t>(FenQuery(mFenPoints, b));
  for (size_t k = 0; k < i; ++k) at += mBlocks[b].lines[k].size() + 1;
  return at;
}

// The reference points into the block's storage, so an Insert or Erase may invalidate it.
const std::string& MleText::Line(size_t line) const {
  size_t i;
  size_t b = Locate(line, &i);
  return mBlocks[b].lines[i];
}

size_t MleText::Rows(size_t line) const {
  size_t i;
  size_t b = Locate(line, &i);
  return mBlocks[b].rows[i];
}

void MleText::SetRows(size_t line, size_t rows) {
  // A line never has fewer than one row; LineOfRow subtracts 1 from the count.
  rows = std::max<size_t>(rows, 1);
  size_t i;
  size_t b = Locate(line, &i);
  long long d = static_cast<long long>(rows) - static_cast<long long>(mBlocks[b].rows[i]);
  mBlocks[b].rows[i] = rows;
  if (d) Adjust(b, 0, d);
}

size_t MleText::RowOfLine(size_t line) const {
  size_t i;
  size_t b = Locate(line, &i);
  size_t row = static_cast<size_t>(FenQuery(mFenRows, b));
  for (size_t k = 0; k < i; ++k) row += mBlocks[b].rows[k];
  return row;
}

size_t MleText::LineOfRow(size_t row, size_t* rowInLine) const {
  row = std::min(row, mRows - 1);
  size_t b = std::min(FenLowerBound(mFenRows, static_cast<long long>(row)), mBlocks.size() - 1);
  size_t at = static_cast<size_t>(FenQuery(mFenRows, b));
  size_t line = static_cast<size_t>(FenQuery(mFenLines, b));
  const Block& blk = mBlocks[b];
  for (size_t i = 0; i < blk.lines.size(); ++i) {
    if (row < at + blk.rows[i] || i + 1 == blk.lines.size()) {
      *rowInLine = std::min(row - at, blk.rows[i] - 1);
      return line + i;
    }
    at += blk.rows[i];
  }
  *rowInLine = 0;
  return line;
}

void MleText::SplitIfLarge(size_t block) {
  // Splitting waits until a block exceeds twice kMaxBlock, so the resulting full blocks have room
  // to grow before they split again.
  if (mBlocks[block].lines.size() <= 2 * kMaxBlock) return;
  // Into blocks of kMaxBlock lines (a large insertion may have brought many).
  Block whole = std::move(mBlocks[block]);
  std::vector<Block> parts;
  for (size_t from = 0; from < whole.lines.size(); from += kMaxBlock) {
    size_t to = std::min(whole.lines.size(), from + kMaxBlock);
    Block b;
    b.lines.assign(std::make_move_iterator(whole.lines.begin() + static_cast<long>(from)),
                   std::make_move_iterator(whole.lines.begin() + static_cast<long>(to)));
    b.rows.assign(whole.rows.begin() + static_cast<long>(from), whole.rows.begin() + static_cast<long>(to));
    for (size_t i = 0; i < b.lines.size(); ++i) {
      // The extra 1 is the line end, counted for the last line of the text too.
      b.points += b.lines[i].size() + 1;
      b.rowSum += b.rows[i];
    }
    parts.push_back(std::move(b));
  }
  mBlocks.erase(mBlocks.begin() + static_cast<long>(block));
  mBlocks.insert(mBlocks.begin() + static_cast<long>(block), std::make_move_iterator(parts.begin()),
                 std::make_move_iterator(parts.end()));
  Rebuild();
}

// Returns the point just after the inserted text. Inserting "x\ny" at point 2 of "abcd" leaves
// "abx" and "ycd".
size_t MleText::Insert(size_t point, std::string_view text) {
  point = std::min(point, Length());
  size_t line = LineOf(point);
  size_t i;
  size_t b = Locate(line, &i);
  Block& blk = mBlocks[b];
  size_t off = point - LineStart(line);
  std::string& cur = blk.lines[i];
  size_t nl = text.find('\n');
  if (nl == std::string_view::npos) {
    cur.insert(off, text);
    Adjust(b, static_cast<long long>(text.size()), 0);
    return point + text.size();
  }
  // The line splits: its head takes the first piece, new lines the middle ones, and the last
  // piece goes before its tail.
  std::string tail = cur.substr(off);
  cur.resize(off);
  cur.append(text.substr(0, nl));
  std::vector<std::string> added;
  size_t from = nl + 1;
  for (;;) {
    size_t next = text.find('\n', from);
    if (next == std::string_view::npos) {
      added.emplace_back(text.substr(from));
      break;
    }
    added.emplace_back(text.substr(from, next - from));
    from = next + 1;
  }
  added.back() += tail;
  // This insertion can reallocate the lines, so cur must not be used after it.
  blk.lines.insert(blk.lines.begin() + static_cast<long>(i) + 1, std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
  // New lines start at one row and the split line keeps its old count, until SetRows supplies
  // others.
  blk.rows.insert(blk.rows.begin() + static_cast<long>(i) + 1, added.size(), 1);
  FenAdd(mFenLines, b, static_cast<long long>(added.size()));
  mLines += added.size();
  // Each '\n' in the text pays for the line end of one added line, so text.size() is the exact
  // change in points.
  Adjust(b, static_cast<long long>(text.size()), static_cast<long long>(added.size()));
  // Must come last: a split replaces the block, which leaves blk dangling.
  SplitIfLarge(b);
  return point + text.size();
}

// Line l1 survives and takes the joined text. Erasing points 1 to 7 of "ab\ncd\nef" joins "a" and
// "f" into "af".
void MleText::Erase(size_t from, size_t to) {
  to = std::min(to, Length());
  if (from >= to) return;
  size_t l1 = LineOf(from), l2 = LineOf(to);
  size_t o1 = from - LineStart(l1), o2 = to - LineStart(l2);
  size_t i1;
  size_t b1 = Locate(l1, &i1);
  if (l1 == l2) {
    mBlocks[b1].lines[i1].erase(o1, o2 - o1);
    Adjust(b1, -static_cast<long long>(o2 - o1), 0);
    return;
  }
  // Built before any removal, because line l2 is among the lines deleted below.
  std::string joined = mBlocks[b1].lines[i1].substr(0, o1) + Line(l2).substr(o2);
  // Remove lines l1 + 1 .. l2, block by block from the back.
  size_t removeFirst = l1 + 1, removeLast = l2;
  bool structure = false;
  // Going backwards keeps the numbers of the lines still to be removed valid.
  while (removeLast >= removeFirst) {
    size_t i;
    size_t b = Locate(removeLast, &i);
    size_t blockFirst = removeLast - i;
    size_t start = std::max(blockFirst, removeFirst) - blockFirst;
    Block& blk = mBlocks[b];
    long long dPoints = 0, dRows = 0;
    for (size_t k = start; k <= i; ++k) {
      dPoints += static_cast<long long>(blk.lines[k].size() + 1);
      dRows += static_cast<long long>(blk.rows[k]);
    }
    size_t count = i - start + 1;
    blk.lines.erase(blk.lines.begin() + static_cast<long>(start), blk.lines.begin() + static_cast<long>(i) + 1);
    blk.rows.erase(blk.rows.begin() + static_cast<long>(start), blk.rows.begin() + static_cast<long>(i) + 1);
    FenAdd(mFenLines, b, -static_cast<long long>(count));
    mLines -= count;
    Adjust(b, -dPoints, -dRows);
    if (blk.lines.empty()) {
      // The block holding l1 is never emptied, so at least one block remains. blk must not be used
      // after this.
      mBlocks.erase(mBlocks.begin() + static_cast<long>(b));
      Rebuild();
      structure = true;
    }
    // Leaving here also keeps blockFirst - 1 from wrapping when blockFirst is 0.
    if (blockFirst <= removeFirst) break;
    removeLast = blockFirst - 1;
  }
  (void)structure;
  b1 = Locate(l1, &i1);
  std::string& head = mBlocks[b1].lines[i1];
  // The removed lines' points are already subtracted, so only the change in the head line's length
  // is left. Its row count stays as it was.
  long long d = static_cast<long long>(joined.size()) - static_cast<long long>(head.size());
  head = std::move(joined);
  Adjust(b1, d, 0);
}

// Points count a line end as one even when crlf writes two characters, so the result can be longer
// than to - from.
std::string MleText::Range(size_t from, size_t to, bool crlf) const {
  to = std::min(to, Length());
  std::string out;
  if (from >= to) return out;
  size_t line = LineOf(from);
  size_t at = LineStart(line);
  size_t i;
  size_t b = Locate(line, &i);
  while (at < to && b < mBlocks.size()) {
    const std::string& s = mBlocks[b].lines[i];
    size_t lo = from > at ? from - at : 0;
    size_t hi = std::min(s.size(), to - at);
    if (lo < hi) out.append(s, lo, hi - lo);
    at += s.size();
    // Stops before writing a line end that lies at or beyond the end of the range.
    if (at >= to) break;
    if (at >= from) out += crlf ? "\r\n" : "\n";
    ++at;
    if (++i == mBlocks[b].lines.size()) {
      ++b;
      i = 0;
    }
  }
  return out;
}

}  // namespace pm
