// The help file parser and the panel layout. The parser reads line by line, each line checked
// for its length and its UTF-8 before it is converted into the process code page; links are
// resolved once every panel is known, so a link may lead forward.
#include "shell/helpfile.h"

#include <algorithm>
#include <cstring>

#include "internal/codepage.h"

namespace pm::help {

namespace {

// Decodes the UTF-8 of [s, s + n) strictly (no overlong forms, surrogates or values past
// U+10FFFF) into code page text, '?' for what the code page lacks. FALSE on malformed bytes.
bool Utf8Line(const char* s, size_t n, std::string* out) {
  // The caller reuses one string for all lines. After a failure it holds only the part decoded so
  // far.
  out->clear();
  out->reserve(n);
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {  // a run of ASCII at once
      size_t j = i + 1;
      while (j < n && p[j] < 0x80) ++j;
      out->append(s + i, j - i);
      i = j;
      continue;
    }
    int more;
    // The min value is the smallest code point that needs a sequence of this length; anything
    // below it is an overlong form.
    char32_t u, min;
    // The lead bytes C0 and C1 could only begin overlong forms, so they fail along with stray
    // continuation bytes. For C3 A9, u starts at 3 and becomes 3 << 6 | 29 hex, which is E9.
    if (c >= 0xC2 && c <= 0xDF) more = 1, u = c & 0x1F, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) more = 2, u = c & 0x0F, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) more = 3, u = c & 0x07, min = 0x10000;
    else return false;
    // The last byte of the sequence is at i + more and must lie within the line.
    if (i + static_cast<size_t>(more) >= n) return false;
    for (int k = 1; k <= more; ++k) {
      unsigned char d = p[i + k];
      if ((d & 0xC0) != 0x80) return false;
      u = u << 6 | (d & 0x3F);
    }
    // E0 80 80 decodes to 0, below the minimum of 800 hex, and is refused here although each byte
    // looks valid alone.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
    int b = CpFromUnicode(u);
    out->push_back(b < 0 ? '?' : static_cast<char>(b));
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

// True for an empty string too, so empty lines and lines of blanks count alike.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The first word of s and the rest after the blanks that follow it.
void SplitWord(const std::string& s, std::string* word, std::string* rest) {
  // "12 Getting started" gives "12" and "Getting started"; without a blank the whole text is the
  // word and the rest is empty. A leading blank gives an empty word.
  size_t e = s.find_first_of(" \t");
  *word = s.substr(0, e);
  *rest = e == std::string::npos ? std::string() : Trim(s.substr(e));
}

bool ValidName(const std::string& s) {
  if (s.empty() || s.size() > kMaxName) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

bool ParseId(const std::string& s, USHORT* id) {
  // Five digits at most keep v below 100000, so it can't overflow; the range test after the loop
  // then refuses 0 and values such as 70000.
  if (s.empty() || s.size() > 5) return false;
  ULONG v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<ULONG>(c - '0');
  }
  if (v == 0 || v > 0xFFFF) return false;
  *id = static_cast<USHORT>(v);
  return true;
}

// Makes the sort key for index entries, byte by byte; the shown text keeps its own case.
std::string Fold(const std::string& s) {
  std::string f(s);
  for (char& c : f) c = static_cast<char>(CpToUpper(static_cast<UCHAR>(c)));
  return f;
}

// Holds indexes and not pointers, because the vectors of panels, paragraphs and links keep growing
// while the file is read. The line is kept for the message about a missing target.
struct PendingLink {
  size_t panel, para, link;
  std::string target;
  ULONG line;
  bool takeTitle;
};

struct Parser {
  File file;
  std::vector<Error> errors;
  std::vector<PendingLink> pending;
  // The line where each id was first used, for the message about a duplicate.
  std::unordered_map<USHORT, ULONG> idLine;
  std::unordered_map<std::string, ULONG> nameLine;
  bool titleSeen = false;
  bool inPara = false;  // the last paragraph of the current panel is still open
  ULONG line = 0;

  void Fail(ULONG at, std::string msg) {
    // Parsing goes on after an error so that one pass can report several; those past kMaxErrors
    // are dropped, and Parse stops reading once the list is full.
    if (errors.size() < kMaxErrors) errors.push_back({at, std::move(msg)});
  }
  bool Full() const { return errors.size() >= kMaxErrors; }
  Panel* Current() { return file.panels.empty() ? nullptr : &file.panels.back(); }

  void Directive(const std::string& text) {
    std::string word, rest;
    SplitWord(text.substr(1), &word, &rest);
    if (word == "rem") return;
    if (word == "title") {
      if (titleSeen) return Fail(line, "a second .title");
      titleSeen = true;
      file.title = rest;
      return;
    }
    if (word == "panel") {
      std::string idText, title;
      SplitWord(rest, &idText, &title);
      USHORT id = 0;
      // A refused .panel leaves the previous panel current, so the following text lands there. The
      // result isn't used, since any error makes Parse fail.
      if (!ParseId(idText, &id)) return Fail(line, "bad panel id \"" + idText + "\" (1 to 65535)");
      if (title.empty()) return Fail(line, "panel " + idText + " has no title");
      // emplace keeps an existing entry, so on a duplicate it->second is still the line of the
      // first use.
      auto [it, fresh] = idLine.emplace(id, line);
      if (!fresh) return Fail(line, "duplicate panel id " + idText + " (first on line " + std::to_string(it->second) + ")");
      // Taken before the push_back, so the size is the index the new panel is about to get.
      file.byId[id] = file.panels.size();
      file.panels.push_back(Panel{id, std::string(), title, {}});
      inPara = false;
      return;
    }
    Panel* p = Current();
    if (word == "name") {
      if (!p) return Fail(line, ".name outside a panel");
      if (!ValidName(rest)) return Fail(line, "bad panel name \"" + rest + "\"");
      if (!p->name.empty()) return Fail(line, "a second .name for panel " + std::to_string(p->id));
      auto [it, fresh] = nameLine.emplace(rest, line);
      if (!fresh) return Fail(line, "duplicate panel name " + rest + " (first on line " + std::to_string(it->second) + ")");
      p->name = rest;
      file.byName[rest] = file.panels.size() - 1;
      return;
    }
    if (word == "index") {
      if (!p) return Fail(line, ".index outside a panel");
      if (rest.empty()) return Fail(line, "an empty index entry");
      file.index.push_back({rest, file.panels.size() - 1});
      return;
    }
    Fail(line, "unknown directive ." + word);
  }

  // Appends a text line to the current panel: running text joins the open paragraph,
  // an indented line joins (or starts) a preformatted one.
  void Text(const std::string& raw) {
    // The line is never empty, as Parse handles blank lines itself; raw[0] relies on that.
    Panel* p = Current();
    if (!p) return Fail(line, "text outside a panel");
    bool pre = raw[0] == ' ' || raw[0] == '\t';
    std::string src;
    if (pre) {  // tabs to the next multiple of eight
      for (char c : raw) {
        // The column is counted in bytes of the code page text: after "ab" a tab adds 6 blanks,
        // and after 8 characters it adds 8.
        if (c == '\t') src.append(8 - src.size() % 8, ' ');
        else src.push_back(c);
      }
    } else {
      src = Trim(raw);
    }
    // With inPara false, back() isn't evaluated, which matters for a panel without paragraphs. A
    // switch between indented and running text also starts a new paragraph.
    if (!inPara || p->paras.back().preformatted != pre) {
      p->paras.push_back(Para{std::string(), pre, {}});
      inPara = true;
    } else {
      p->paras.back().text.push_back(pre ? '\n' : ' ');
    }
    // Taken only after the push_back above, which may move the paragraphs.
    Para& para = p->paras.back();
    for (size_t i = 0; i < src.size();) {
      if (src[i] != '{') {  // up to the next brace at once
        size_t b = src.find('{', i);
        if (b == std::string::npos) b = src.size();
        para.text.append(src, i, b - i);
        i = b;
        continue;
      }
      if (i + 1 < src.size() && src[i + 1] == '{') {
        para.text.push_back('{');
        i += 2;
        continue;
      }
      size_t close = src.find('}', i);
      // Once the prefix matches, a closing brace can't lie before i + 6, so the length taken for
      // the link's inside below can't go negative.
      if (src.compare(i, 6, "{link ") != 0) return Fail(line, "unknown markup (a literal brace is written {{)");
      if (close == std::string::npos) return Fail(line, "unterminated {link");
      std::string target, label;
      SplitWord(Trim(src.substr(i + 6, close - i - 6)), &target, &label);
      if (target.empty()) return Fail(line, "a link without a target");
      Link l;
      // Offsets count bytes of the converted paragraph text, with the markup already removed.
      l.start = para.text.size();
      para.text += label;
      l.len = label.size();
      // The link's index is the size of the list before the link is added. Its target stays open
      // until ResolveLinks.
      pending.push_back({file.panels.size() - 1, p->paras.size() - 1, para.links.size(), target, line, label.empty()});
      para.links.push_back(l);
      i = close + 1;
    }
  }

  void ResolveLinks() {
    for (size_t k = 0; k < pending.size(); ++k) {
      const PendingLink& pl = pending[k];
      USHORT id = 0;
      bool found = false;
      size_t target = 0;
      // A target that reads as a number from 1 to 65535 is looked up as an id only; anything else,
      // such as 70000, is looked up as a name.
      if (ParseId(pl.target, &id)) {
        auto it = file.byId.find(id);
        if ((found = it != file.byId.end())) target = it->second;
      } else {
        auto it = file.byName.find(pl.target);
        if ((found = it != file.byName.end())) target = it->second;
      }
      if (!found) Fail(pl.line, "link to a missing panel " + pl.target);
      else file.panels[pl.panel].paras[pl.para].links[pl.link].target = target;
    }
    // Titles are filled in only when every target is known; with an error the file is refused
    // anyway.
    if (!errors.empty()) return;
    // Links without a label show their target's title: each such paragraph is rebuilt once.
    for (size_t k = 0; k < pending.size();) {
      // Pending links are in file order, so those of one paragraph stand next to each other and
      // [k, end) covers them.
      size_t end = k;
      bool titled = false;
      while (end < pending.size() && pending[end].panel == pending[k].panel && pending[end].para == pending[k].para)
        titled |= pending[end++].takeTitle;
      if (titled) {
        Para& para = file.panels[pending[k].panel].paras[pending[k].para];
        std::string text;
        // The position reached in the old text; each step copies the text between two links, then
        // the link's own text.
        size_t from = 0;
        for (size_t i = k; i < end; ++i) {
          Link& l = para.links[pending[i].link];
          text.append(para.text, from, l.start - from);
          from = l.start + l.len;
          // The old start must be used up before this overwrites it. "See {link 5} now" is stored
          // as "See  now" with an empty link at 4; with the title "Setup" it becomes "See Setup
          // now" and the link covers 4 to 9.
          l.start = text.size();
          if (pending[i].takeTitle) l.len = file.panels[l.target].title.size(), text += file.panels[l.target].title;
          else text.append(para.text, from - l.len, l.len);
        }
        text.append(para.text, from, std::string::npos);
        para.text = std::move(text);
      }
      k = end;
    }
  }
};

}  // namespace

bool Parse(const char* data, size_t size, File* file, std::vector<Error>* errors) {
  Parser ps;
  *file = File();
  if (size > kMaxFile) {
    ps.Fail(0, "the file is larger than " + std::to_string(kMaxFile >> 20) + " MB");
  } else {
    size_t pos = 0;
    // Skips a UTF-8 byte order mark, which would otherwise count as text before the first panel.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) pos = 3;
    std::string text;
    while (pos < size && !ps.Full()) {
      const char* nl = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
      // The last line may lack its newline; it then ends at the end of the data.
      size_t end = nl ? static_cast<size_t>(nl - data) : size;
      size_t len = end - pos;
      if (len && data[end - 1] == '\r') --len;
      ++ps.line;
      if (len > kMaxLine) {
        ps.Fail(ps.line, "the line is longer than " + std::to_string(kMaxLine) + " bytes");
      } else if (!Utf8Line(data + pos, len, &text)) {
        ps.Fail(ps.line, "invalid UTF-8");
      } else if (std::memchr(text.data(), 0, text.size())) {
        ps.Fail(ps.line, "a zero byte");
      } else if (IsBlank(text)) {
        ps.inPara = false;
      } else if (text[0] == '.' && !(text.size() > 1 && text[1] == '.')) {
        // One leading dot makes a directive and two stand for a literal dot: "..profile" is the
        // text ".profile".
        ps.Directive(text);
      } else {
        ps.Text(text[0] == '.' ? text.substr(1) : text);
      }
      // May step one past size after a last line without a newline, which simply ends the loop.
      pos = end + 1;
    }
    if (ps.errors.empty() && ps.file.panels.empty()) ps.Fail(ps.line, "no panels");
    ps.ResolveLinks();  // every missing target is named, beside the other errors
  }
  if (!ps.errors.empty()) {
    // Link errors were added after all others, so sorting brings them into file order; errors on
    // one line keep the order in which they were found.
    std::stable_sort(ps.errors.begin(), ps.errors.end(), [](const Error& a, const Error& b) { return a.line < b.line; });
    if (errors) *errors = std::move(ps.errors);
    return false;
  }
  std::vector<std::pair<std::string, IndexEntry>> keyed;
  keyed.reserve(ps.file.index.size());
  // Each key is folded once here, not at every comparison. The std::move is only a cast at this
  // point, and the entry is moved after Fold has returned.
  for (IndexEntry& e : ps.file.index) keyed.emplace_back(Fold(e.text), std::move(e));
  // Entries that differ only in case keep their order from the file.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ps.file.index.clear();
  for (auto& k : keyed) ps.file.index.push_back(std::move(k.second));
  *file = std::move(ps.file);
  if (errors) errors->clear();
  return true;
}

// Puts all entries into one preformatted paragraph, one per line, each a link to its panel.
// Preformatted text isn't wrapped, so a long entry stays on one line.
Panel ListPanel(const File& f, bool index, const std::string& title, const std::string& empty) {
  Panel p;
  p.title = title;
  Para para;
  para.preformatted = true;
  auto add = [&](const std::string& text, size_t target) {
    if (!para.text.empty()) para.text.push_back('\n');
    // Recorded after the newline, which thus belongs to no link: "Alpha" and "Beta" give links at
    // 0 with length 5 and at 6 with length 4.
    para.links.push_back({para.text.size(), text.size(), target});
    para.text += text;
  };
  if (index) {
    for (const IndexEntry& e : f.index) add(e.text, e.panel);
  } else {
    for (size_t i = 0; i < f.panels.size(); ++i) add(f.panels[i].title, i);
  }
  if (para.text.empty()) para.text = empty;
  p.paras.push_back(std::move(para));
  return p;
}

namespace {

struct Piece {
  std::string text;
  int link;
};

// The link (panel-wide number) covering byte i of a paragraph, or -1; the links lie in order.
int LinkAt(const Para& para, size_t i, int first) {
  // Finds the first link that starts after i; only the one before it can cover i, and it does so
  // when i lies before its end.
  auto it = std::upper_bound(para.links.begin(), para.links.end(), i,
                             [](size_t at, const Link& l) { return at < l.start; });
  if (it == para.links.begin()) return -1;
  --it;
  return i < it->start + it->len ? first + static_cast<int>(it - para.links.begin()) : -1;
}

// Pieces of [a, b) of the paragraph, split where the link changes.
std::vector<Piece> PiecesOf(const Para& para, size_t a, size_t b, int first) {
  // An empty range gives no pieces, which is how an empty preformatted line ends up without runs.
  std::vector<Piece> out;
  for (size_t i = a; i < b; ++i) {
    int l = LinkAt(para, i, first);
    if (out.empty() || out.back().link != l) out.push_back({std::string(), l});
    out.back().text.push_back(para.text[i]);
  }
  return out;
}

void AddPiece(Line* line, LONG* x, const Piece& p, const Measure& measure) {
  // Neighbouring pieces of the same link share one run, so a link of several words is underlined
  // without gaps. The position x advances in either case.
  if (!line->runs.empty() && line->runs.back().link == p.link) line->runs.back().text += p.text;
  else line->runs.push_back({*x, p.text, p.link});
  *x += measure(p.text.data(), p.text.size());
}

}  // namespace

Layout LayOut(const Panel& panel, LONG width, const Measure& measure) {
  Layout out;
  LONG space = measure(" ", 1);
  for (size_t pi = 0; pi < panel.paras.size(); ++pi) {
    const Para& para = panel.paras[pi];
    // Link numbers run through the whole panel: after a paragraph with 2 links, the next one
    // starts at 2. They index linkTargets, which must therefore be filled in the same order.
    int first = static_cast<int>(out.linkTargets.size());
    for (const Link& l : para.links) out.linkTargets.push_back(l.target);
    // An empty line separates paragraphs, with none before the first.
    if (pi) out.lines.emplace_back();
    const std::string& t = para.text;
    if (para.preformatted) {
      size_t a = 0;
      for (;;) {
        size_t e = t.find('\n', a);
        size_t b = e == std::string::npos ? t.size() : e;
        Line line;
        LONG x = 0;
        for (const Piece& p : PiecesOf(para, a, b, first)) AddPiece(&line, &x, p, measure);
        out.lines.push_back(std::move(line));
        if (e == std::string::npos) break;
        a = e + 1;
      }
      continue;
    }
    Line line;
    LONG x = 0;
    int lastLink = -1;
    for (size_t a = 0; a < t.size();) {
      // Several blanks in running text collapse into one, which is put back between words below.
      if (t[a] == ' ') {
        ++a;
        continue;
      }
      size_t b = t.find(' ', a);
      if (b == std::string::npos) b = t.size();
      // A word may be part link and part plain text, as in "{link 5 here}." where the dot is
      // plain. Its pieces stay together, since the line break is decided for the whole word.
      std::vector<Piece> word = PiecesOf(para, a, b, first);
      LONG w = measure(t.data() + a, b - a);
      // With width 100, x 60 and a blank of 4, a word of 40 would reach 104 and moves to the next
      // line. A first word is placed even if it is wider than the line, so each line makes
      // progress.
      if (!line.runs.empty() && x + space + w > width) {
        out.lines.push_back(std::move(line));
        line = Line();
        x = 0;
      }
      // The blank belongs to a link only if the words on both sides belong to the same one;
      // between two different links it stays plain.
      if (!line.runs.empty()) AddPiece(&line, &x, {" ", lastLink == word.front().link ? lastLink : -1}, measure);
      for (const Piece& p : word) AddPiece(&line, &x, p, measure);
      lastLink = word.back().link;
      a = b;
    }
    // The last line was never pushed by the wrapping above. A paragraph without words adds no line
    // here.
    if (!line.runs.empty()) out.lines.push_back(std::move(line));
  }
  return out;
}

}  // namespace pm::help
