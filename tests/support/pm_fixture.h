// PM metafiles written from a small description, independently of the platform's writer: a
// colour table, fonts, images and an order stream, assembled into the document grammar, with
// deliberate damage where a test asks for it. The importer tests and the fuzz seeds use it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pmfix {

using Bytes = std::vector<uint8_t>;

inline void Be16(Bytes& o, uint32_t v) {
  o.push_back(uint8_t(v >> 8));
  o.push_back(uint8_t(v));
}
inline void Le16(Bytes& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
inline void Le32(Bytes& o, int64_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

// A structured field; len overrides the length written in the header.
inline void Field(Bytes& o, uint32_t id, const Bytes& data = {}, int len = -1) {
  Be16(o, len >= 0 ? uint32_t(len) : uint32_t(data.size() + 8));
  o.push_back(uint8_t(id >> 16));
  o.push_back(uint8_t(id >> 8));
  o.push_back(uint8_t(id));
  o.insert(o.end(), {0, 0, 0});
  o.insert(o.end(), data.begin(), data.end());
}

struct ColorGroup {
  uint32_t first;
  std::vector<uint32_t> rgb;
  uint8_t entrySize = 3;
};

struct Image {
  uint32_t id;  // as bytes 4-7 of the image order read it
  uint32_t cx, cy, bits;
  std::vector<uint32_t> palette;  // own colour table, for 8 bits or fewer
  Bytes pels;                     // rows bottom-up, padded; 24-bit pels R, G, B
};

struct Picture {
  int32_t left = 0, right = 100, bottom = 0, top = 100;
  bool longCoords = true;
  std::vector<ColorGroup> colors;
  std::vector<std::pair<uint8_t, std::string>> fonts;  // lcid, face
  std::vector<Image> images;
  std::vector<Bytes> data;  // one Graphics Data field each
  // Damage.
  bool trailingField = false;

  // Orders into the last Graphics Data field.
  Picture& Order(uint16_t code, const Bytes& operands) {
    if (data.empty()) data.emplace_back();
    Bytes& d = data.back();
    if (code > 0xFF) {
      d.push_back(0xFE);
      d.push_back(uint8_t(code));
      Be16(d, uint32_t(operands.size()));
    } else {
      d.push_back(uint8_t(code));
      bool fixed = (code & 0x88) == 0x08 || code == 0x36 || code == 0x76;
      if (!fixed) d.push_back(uint8_t(operands.size()));
    }
    d.insert(d.end(), operands.begin(), operands.end());
    return *this;
  }
  void Pt(Bytes& o, int32_t x, int32_t y) const {
    if (longCoords) {
      Le32(o, x);
      Le32(o, y);
    } else {
      Le16(o, uint32_t(x));
      Le16(o, uint32_t(y));
    }
  }
  // Convenience orders.
  Picture& Color(uint32_t index) { return Order(0xA6, {0, uint8_t(index), uint8_t(index >> 8), uint8_t(index >> 16)}); }
  Picture& Line(std::initializer_list<std::pair<int32_t, int32_t>> pts) {
    Bytes o;
    for (auto& p : pts) Pt(o, p.first, p.second);
    return Order(0xC1, o);
  }
  Picture& Box(uint8_t flags, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t round = 0) {
    Bytes o = {flags, 0};
    Pt(o, x0, y0);
    Pt(o, x1, y1);
    Pt(o, round, round);
    return Order(0xC0, o);
  }
  Picture& Text(int32_t x, int32_t y, const std::string& s) {
    Bytes o;
    Pt(o, x, y);
    o.insert(o.end(), s.begin(), s.end());
    return Order(0xC3, o);
  }

  Bytes Build() const {
    Bytes o;
    Field(o, 0xD3A8A8);
    Field(o, 0xD3A8C6);
    ColorTable(o, colors);
    for (const Image& img : images) {
      char name[9];
      uint32_t v = (img.id >> 24) | (img.id >> 8 & 0xFF00) | (img.id << 8 & 0xFF0000) | (img.id << 24);
      std::snprintf(name, sizeof name, "%08X", v);
      Field(o, 0xD3A8FB, Bytes(name, name + 8));
      if (!img.palette.empty()) {
        Field(o, 0xD3A8C6);
        ColorTable(o, {{0, img.palette}});
        Field(o, 0xD3A9C6);
      }
      Field(o, 0xD3A6FB);
      Bytes d = {0x94, 9, 0, 0, 0, 0, 0};
      Be16(d, img.cy);
      Be16(d, img.cx);
      d.insert(d.end(), {0x96, 1, uint8_t(img.bits), 0xFE, 0x92});
      Be16(d, uint32_t(img.pels.size()));
      d.insert(d.end(), img.pels.begin(), img.pels.end());
      Field(o, 0xD3EEFB, d);
      Field(o, 0xD3A9FB);
    }
    Field(o, 0xD3A8BB);
    if (!fonts.empty()) {
      Field(o, 0xD3A8C7);
      Field(o, 0xD3AB77);
      for (const auto& [lcid, face] : fonts) {
        Bytes d = {0, 0, 35, 0x02, 0x08};
        for (size_t i = 0; i < 32; ++i) d.push_back(i < face.size() ? uint8_t(face[i]) : 0);
        d.insert(d.end(), {4, 0x24, 0x05, lcid});
        Field(o, 0xD3AB8A, d);
      }
      Field(o, 0xD3A9C7);
    }
    Bytes gdd = {0xF6, 40, 0, 0, uint8_t(longCoords ? 5 : 4), 0};
    Bytes win;
    for (int32_t v : {0, 0, 0, left, right, bottom, top, 0, 0}) {
      if (longCoords) Le32(win, v);
      else Le16(win, uint32_t(v));
    }
    gdd[1] = uint8_t(4 + win.size());
    gdd.insert(gdd.end(), win.begin(), win.end());
    gdd.insert(gdd.end(), {0xF7, 7, 0, 0, 0, 0, 0, 0, uint8_t(longCoords ? 5 : 4)});
    Field(o, 0xD3A6BB, gdd);
    for (const Bytes& d : data) Field(o, 0xD3EEBB, d);
    Field(o, 0xD3A9BB);
    Field(o, 0xD3A9C6);
    Field(o, 0xD3A9A8);
    if (trailingField) Field(o, 0xD3A9A8);
    return o;
  }

 private:
  static void ColorTable(Bytes& o, const std::vector<ColorGroup>& groups) {
    Field(o, 0xD3A877);
    Bytes t = {0, 0, 0};
    for (const ColorGroup& g : groups) {
      t.push_back(uint8_t(11 + g.entrySize * g.rgb.size()));
      t.insert(t.end(), {0, 0, 0, 0});
      Be16(t, g.first);
      t.insert(t.end(), {0, 0, 0, g.entrySize});
      for (uint32_t c : g.rgb) {
        // A lone entry of 4 bytes has its components one byte in.
        bool shifted = g.entrySize == 4 && g.rgb.size() == 1;
        if (shifted) t.push_back(0);
        t.insert(t.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        for (int k = shifted ? 4 : 3; k < g.entrySize; ++k) t.push_back(0);
      }
    }
    Field(o, 0xD3B077, t);
    Field(o, 0xD3A977);
  }
};

}  // namespace pmfix
