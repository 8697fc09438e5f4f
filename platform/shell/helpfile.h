// The help file: its parser (UTF-8 text into panels in the process code page) and the layout
// of a panel's text into lines, shared by the help viewer, pmhelp and the fuzz target.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pm/gpi.h"
#include "pm/types.h"

namespace pm::help {

constexpr size_t kMaxLine = 1024;                  // bytes of one line, its end excluded
constexpr size_t kMaxFile = 16u << 20;             // bytes of a whole file
constexpr size_t kMaxName = 32;                    // characters of a panel name
constexpr size_t kMaxErrors = 100;                 // errors collected before giving up

// A link inside a paragraph: bytes [start, start + len) of its text lead to panel `target`
// (an index into HelpFile::panels).
struct Link {
  size_t start = 0;
  size_t len = 0;
  size_t target = 0;
};

// A paragraph: running text (wrapped) or preformatted lines (kept, joined by '\n').
struct Para {
  std::string text;
  bool preformatted = false;
  std::vector<Link> links;
};

struct Panel {
  USHORT id = 0;  // 0 only for the built-in pages
  std::string name;
  std::string title;
  std::vector<Para> paras;
};

struct IndexEntry {
  std::string text;
  size_t panel = 0;
};

struct File {
  std::string title;
  std::vector<Panel> panels;        // in file order
  std::vector<IndexEntry> index;    // sorted by text (code page order, case folded)
  std::unordered_map<USHORT, size_t> byId;
  std::unordered_map<std::string, size_t> byName;
};

struct Error {
  ULONG line = 0;
  std::string message;
};

// Parses the bytes of a help file. TRUE with *file filled when there were no errors; else the
// errors in line order (at most kMaxErrors) and *file is left empty.
bool Parse(const char* data, size_t size, File* file, std::vector<Error>* errors);

// A page of links, one a line: the index entries (index) or every panel's title in file order,
// under `title`; `empty` stands alone when there are none.
Panel ListPanel(const File& file, bool index, const std::string& title, const std::string& empty);

// One run of a laid-out line: text at x (pels from the left edge), part of link `link` or -1.
struct Run {
  LONG x = 0;
  std::string text;
  int link = -1;
};
struct Line {
  std::vector<Run> runs;
};

// A panel laid out for a width: the paragraphs' lines (a blank line between paragraphs);
// links are numbered in reading order across the panel, each with its target panel.
struct Layout {
  std::vector<Line> lines;
  std::vector<size_t> linkTargets;
};
// width(s, n) measures n bytes; running text is wrapped at blanks to `width` pels, a word
// wider than that stands alone; preformatted lines are kept.
using Measure = std::function<LONG(const char* s, size_t n)>;
Layout LayOut(const Panel& panel, LONG width, const Measure& measure);

}  // namespace pm::help
