// SPDX-License-Identifier: GPL-2.0-or-later
// Build-time generator of the code page 437 glyph tables (kGlyphs8x8, kGlyphs8x16).
//
// Usage: glyph_tables_generator <output.cpp> <base-8x8.psf> <font-8x16.psf> <fallback-8x8.psf>...
//
// The base 8x8 font already holds the PC character set at codes 0-127 and 176-223; its other
// codes hold foreign letters, so those codes are looked up by their Unicode code point in the
// fallback fonts, in the order given, and the few that no font carries come from kHandDrawn.
// The 8x16 font is looked up by code point for every code. Fonts are uncompressed PSF1 or PSF2.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bitmap = std::vector<std::uint8_t>;  // one byte per row, leftmost pixel in bit 7

// The Unicode code point of every code of code page 437; code 0 has no glyph (it shows blank).
constexpr std::array<char32_t, 256> kCodePage437 = [] {
  std::array<char32_t, 256> table{};
  constexpr char32_t low[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  constexpr char32_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
      0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
      0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
      0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
      0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
      0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
      0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
      0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
      0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
      0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
      0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  for (int code = 0; code < 32; ++code) table[code] = low[code];
  for (int code = 32; code < 127; ++code) table[code] = static_cast<char32_t>(code);
  table[127] = 0x2302;
  for (int code = 128; code < 256; ++code) table[code] = high[code - 128];
  return table;
}();

struct HandDrawnGlyph {
  int code;
  std::array<std::uint8_t, 8> rows;
};

// 8x8 glyphs in the classic PC design for the codes that none of the 8x8 console fonts carries.
constexpr auto kHandDrawn = std::to_array<HandDrawnGlyph>({
    {158, {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta sign
    {169, {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not sign
    {224, {0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00}},  // alpha
    {226, {0x00, 0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0x00}},  // capital gamma
    {228, {0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0x00}},  // capital sigma
    {229, {0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00}},  // sigma
    {231, {0x00, 0x76, 0xDC, 0x18, 0x18, 0x18, 0x18, 0x00}},  // tau
    {232, {0xFC, 0x30, 0x78, 0xCC, 0xCC, 0x78, 0x30, 0xFC}},  // capital phi
    {233, {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0x00}},  // capital theta
    {234, {0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00}},  // capital omega
    {235, {0x1C, 0x30, 0x18, 0x7C, 0xCC, 0xCC, 0x78, 0x00}},  // delta
    {236, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},  // infinity
    {237, {0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0}},  // phi
    {238, {0x38, 0x60, 0xC0, 0xF8, 0xC0, 0x60, 0x38, 0x00}},  // epsilon
    {239, {0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},  // intersection
    {240, {0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00}},  // identical to
    {244, {0x0E, 0x1B, 0x1B, 0x18, 0x18, 0x18, 0x18, 0x18}},  // top half integral
    {245, {0x18, 0x18, 0x18, 0x18, 0xD8, 0xD8, 0x70, 0x00}},  // bottom half integral
    {249, {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00}},  // bullet operator
    {251, {0x0F, 0x0C, 0x0C, 0x0C, 0xEC, 0x6C, 0x3C, 0x1C}},  // square root
    {252, {0x78, 0x6C, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00}},  // superscript n
    {254, {0x00, 0x00, 0x3C, 0x3C, 0x3C, 0x3C, 0x00, 0x00}},  // black square
});

std::optional<Bitmap> handDrawn(int code) {
  for (const HandDrawnGlyph& glyph : kHandDrawn) {
    if (glyph.code == code) return Bitmap(glyph.rows.begin(), glyph.rows.end());
  }
  return std::nullopt;
}

struct Font {
  std::string path;
  int height = 0;
  std::vector<Bitmap> glyphs;
  std::map<char32_t, int> glyphOf;  // Unicode code point -> glyph index (first one wins)
};

class Reader {
 public:
  Reader(const std::vector<std::uint8_t>& bytes, const std::string& path)
      : bytes_(bytes), path_(path) {}
  bool atEnd() const { return position_ >= bytes_.size(); }
  void seek(std::size_t position) {
    if (position > bytes_.size()) truncated();
    position_ = position;
  }
  std::uint8_t byte() {
    if (atEnd()) truncated();
    return bytes_[position_++];
  }
  std::uint32_t little(int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return value;
  }

 private:
  [[noreturn]] void truncated() const { throw std::runtime_error(path_ + ": truncated font file"); }
  const std::vector<std::uint8_t>& bytes_;
  const std::string& path_;
  std::size_t position_ = 0;
};

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open font file");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void readGlyphs(Reader& reader, Font& font, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    Bitmap rows(static_cast<std::size_t>(font.height));
    for (auto& row : rows) row = reader.byte();
    font.glyphs.push_back(rows);
  }
}

// PSF1 Unicode table: per glyph, 16-bit code points up to 0xFFFF; 0xFFFE starts sequences,
// which name composed characters and are skipped.
void readPsf1Table(Reader& reader, Font& font) {
  for (int glyph = 0; glyph < static_cast<int>(font.glyphs.size()) && !reader.atEnd(); ++glyph) {
    bool inSequence = false;
    for (std::uint32_t unit = reader.little(2); unit != 0xFFFF; unit = reader.little(2)) {
      if (unit == 0xFFFE) inSequence = true;
      if (!inSequence) font.glyphOf.emplace(static_cast<char32_t>(unit), glyph);
    }
  }
}

// PSF2 Unicode table: per glyph, UTF-8 characters up to 0xFF; 0xFE starts sequences.
void readPsf2Table(Reader& reader, Font& font) {
  for (int glyph = 0; glyph < static_cast<int>(font.glyphs.size()) && !reader.atEnd(); ++glyph) {
    bool inSequence = false;
    for (std::uint8_t lead = reader.byte(); lead != 0xFF; lead = reader.byte()) {
      if (lead == 0xFE) {
        inSequence = true;
        continue;
      }
      const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      char32_t point = lead & (0x7Fu >> extra);
      for (int i = 0; i < extra; ++i) point = (point << 6) | (reader.byte() & 0x3Fu);
      if (!inSequence) font.glyphOf.emplace(point, glyph);
    }
  }
}

Font readFont(const std::string& path) {
  const std::vector<std::uint8_t> bytes = readFile(path);
  Font font;
  font.path = path;
  Reader reader(bytes, path);
  if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) {
    reader.seek(2);
    const std::uint8_t mode = reader.byte();
    font.height = reader.byte();
    readGlyphs(reader, font, (mode & 0x01) ? 512 : 256);
    if (mode & 0x06) readPsf1Table(reader, font);
    return font;
  }
  if (reader.little(4) != 0x864AB572u) throw std::runtime_error(path + ": not a PSF font");
  reader.little(4);  // version
  const std::uint32_t headerSize = reader.little(4);
  const std::uint32_t flags = reader.little(4);
  const std::uint32_t count = reader.little(4);
  const std::uint32_t bytesPerGlyph = reader.little(4);
  font.height = static_cast<int>(reader.little(4));
  const std::uint32_t width = reader.little(4);
  if (width != 8 || bytesPerGlyph != static_cast<std::uint32_t>(font.height)) {
    throw std::runtime_error(path + ": only fonts 8 pixels wide are supported");
  }
  reader.seek(headerSize);
  readGlyphs(reader, font, count);
  if (flags & 0x01) readPsf2Table(reader, font);
  return font;
}

void requireHeight(const Font& font, int height) {
  if (font.height != height) {
    throw std::runtime_error(font.path + ": expected glyphs " + std::to_string(height) +
                             " pixels tall, found " + std::to_string(font.height));
  }
}

std::optional<Bitmap> lookUp(const Font& font, char32_t point) {
  const auto found = font.glyphOf.find(point);
  if (found == font.glyphOf.end()) return std::nullopt;
  return font.glyphs[static_cast<std::size_t>(found->second)];
}

bool takenFromBase(int code) {
  return code < 128 || (code >= 176 && code < 224);
}

std::vector<Bitmap> glyphs8x8(const Font& base, const std::vector<Font>& fallbacks) {
  std::vector<Bitmap> table;
  for (int code = 0; code < 256; ++code) {
    if (takenFromBase(code)) {
      table.push_back(base.glyphs[static_cast<std::size_t>(code)]);
      continue;
    }
    std::optional<Bitmap> glyph;
    for (const Font& font : fallbacks) {
      if (!glyph) glyph = lookUp(font, kCodePage437[code]);
    }
    if (!glyph) glyph = handDrawn(code);
    if (!glyph) throw std::runtime_error("no 8x8 glyph for code " + std::to_string(code));
    table.push_back(*glyph);
  }
  return table;
}

std::vector<Bitmap> glyphs8x16(const Font& font) {
  std::vector<Bitmap> table;
  table.push_back(Bitmap(16, 0));  // code 0 shows blank
  for (int code = 1; code < 256; ++code) {
    std::optional<Bitmap> glyph = lookUp(font, kCodePage437[code]);
    if (!glyph) {
      throw std::runtime_error(font.path + ": no glyph for code " + std::to_string(code));
    }
    table.push_back(*glyph);
  }
  return table;
}

void writeTable(std::ostream& out, const char* name, const std::vector<Bitmap>& table) {
  const std::size_t height = table.front().size();
  out << "const std::array<std::array<std::uint8_t, " << height << ">, 256> " << name << " = {{\n";
  for (std::size_t code = 0; code < table.size(); ++code) {
    out << "    {{";
    for (std::size_t row = 0; row < height; ++row) {
      out << (row ? ", " : "") << "0x" << std::hex << std::setw(2) << std::setfill('0')
          << static_cast<int>(table[code][row]) << std::dec;
    }
    out << "}},  // " << code << "\n";
  }
  out << "}};\n\n";
}

void run(int argc, char** argv) {
  if (argc < 5) {
    throw std::runtime_error(
        "usage: glyph_tables_generator <output.cpp> <base-8x8.psf> <font-8x16.psf> "
        "<fallback-8x8.psf>...");
  }
  const Font base = readFont(argv[2]);
  const Font tall = readFont(argv[3]);
  std::vector<Font> fallbacks;
  for (int i = 4; i < argc; ++i) fallbacks.push_back(readFont(argv[i]));
  requireHeight(base, 8);
  requireHeight(tall, 16);
  for (const Font& font : fallbacks) requireHeight(font, 8);

  std::ostringstream out;
  // The tables are the console-data fonts' bitmaps, under the GNU GPL version 2.
  out << "// SPDX-License-Identifier: GPL-2.0-only\n"
      << "// Generated by tools/glyph_tables_generator.cpp from the console fonts. Do not edit.\n"
      << "#include \"display/private/glyphs.h\"\n\nnamespace turfo {\n\n";
  writeTable(out, "kGlyphs8x8", glyphs8x8(base, fallbacks));
  writeTable(out, "kGlyphs8x16", glyphs8x16(tall));
  out << "}  // namespace turfo\n";

  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  if (!file.flush()) throw std::runtime_error(std::string(argv[1]) + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    run(argc, argv);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "glyph_tables_generator: " << error.what() << "\n";
    if (argc > 1) std::remove(argv[1]);
    return 1;
  }
}
