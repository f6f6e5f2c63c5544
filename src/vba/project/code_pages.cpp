/*
 * Picks a text encoding from a numeric code page and converts byte strings to UTF-8. The code-page
 * path looks up the encoding, sizes a buffer, decodes into it and then rejects input that was left
 * unread or replaced, while the UTF-16LE path assembles its units itself and needs no code page.
 * Removing byte-order marks is a separate step on text already decoded. The functions share no
 * state, and decoding failures carry the caller's location.
 */
#include "vba/project/code_pages.h"

#include <memory>
#include <span>

#include "base/format.h"
#include "base/utf16.h"
#include "base/utf8.h"

namespace slides::vba::project {
namespace {

OoxmlError decode_error(std::string_view location, std::string message) {
  return OoxmlError::text_decode(std::string(location), std::move(message));
}

}  // namespace

std::optional<Encoding> encoding_for_code_page(uint16_t code_page) {
  if (code_page >= 1250 && code_page <= 1258) {
    // The arithmetic relies on the enum listing Windows1250 to Windows1258 consecutively and in
    // order: 1252 gives an offset of 2, the third of them. Reordering those enumerators would
    // silently select wrong encodings.
    return static_cast<Encoding>(static_cast<int>(Encoding::Windows1250) + (code_page - 1250));
  }
  if (code_page >= 28592 && code_page <= 28598) {
    static constexpr Encoding kIso[] = {Encoding::Iso8859_2, Encoding::Iso8859_3, Encoding::Iso8859_4,
                                        Encoding::Iso8859_5, Encoding::Iso8859_6, Encoding::Iso8859_7,
                                        Encoding::Iso8859_8};
    // The range test keeps the index within 0 to 6; 28597 gives 5, which is Iso8859_7.
    return kIso[code_page - 28592];
  }
  switch (code_page) {
    case 65001: return Encoding::Utf8;
    case 1200:
    case 21010: return Encoding::Utf16Le;
    case 1201: return Encoding::Utf16Be;
    case 866: return Encoding::Ibm866;
    case 874:
    case 28601: return Encoding::Windows874;
    // Windows-1252 agrees with ISO 8859-1 except in 0x80 to 0x9F, where it has mostly printable
    // characters instead of control codes.
    case 28591: return Encoding::Windows1252;
    case 28599: return Encoding::Windows1254;
    case 932: return Encoding::ShiftJis;
    case 20932: return Encoding::EucJp;
    case 50220:
    case 50221:
    case 50222: return Encoding::Iso2022Jp;
    case 936:
    case 20936:
    case 51936: return Encoding::Gbk;
    case 54936: return Encoding::Gb18030;
    case 949:
    case 20949:
    case 51949: return Encoding::EucKr;
    case 950:
    case 951: return Encoding::Big5;
    case 10000: return Encoding::Macintosh;
    case 10007:
    case 10017: return Encoding::XMacCyrillic;
    case 20866: return Encoding::Koi8R;
    case 21866: return Encoding::Koi8U;
    case 28600: return Encoding::Iso8859_10;
    case 28603: return Encoding::Iso8859_13;
    case 28604: return Encoding::Iso8859_14;
    case 28605: return Encoding::Iso8859_15;
    case 28606: return Encoding::Iso8859_16;
    case 38598: return Encoding::Iso8859_8I;
    default: return std::nullopt;  // 50225, 50227 and 52936 among them: the replacement encoding
  }
}

OoxmlResult<std::string> decode_module_text(std::string_view bytes, uint16_t code_page, std::string_view location) {
  std::optional<Encoding> encoding = encoding_for_code_page(code_page);
  if (!encoding) return err(decode_error(location, fill("unsupported VBA project code page {}", code_page)));
  std::optional<size_t> capacity = max_utf8_length(*encoding, bytes.size());
  if (!capacity) {
    return err(decode_error(location, fill("could not size UTF-8 decode buffer for code page {} payload of {} bytes",
                                           code_page, bytes.size())));
  }
  // The buffer is sized from the bytes at hand, never from a length the file
  // states; it is left unfilled, as only what the decoder writes is kept.
  auto buffer = std::make_unique_for_overwrite<char[]>(*capacity);
  DecodeOutcome outcome = decode_to_utf8(*encoding, bytes, std::span<char>(buffer.get(), *capacity));
  // Both tests matter: a decoder that stops early leaves input unread, and one that carries on may
  // have substituted characters. Either way the partial text is dropped.
  if (outcome.read < bytes.size() || outcome.replaced) {
    return err(decode_error(location, fill("decode errors while using code page {}", code_page)));
  }
  std::string out(buffer.get(), outcome.written);
  if (auto invalid = utf8::validate(out)) {
    return err(decode_error(location, "decoded MBCS payload was not valid UTF-8: " + invalid->message()));
  }
  return out;
}

OoxmlResult<std::string> decode_utf16le(std::string_view bytes, std::string_view location) {
  if (bytes.size() % 2 != 0) {
    return err(decode_error(location, fill("expected even-length UTF-16LE payload, found {}", bytes.size())));
  }
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    // The casts to uint8_t stop bytes of 0x80 and above from being sign-extended where char is
    // signed. The bytes 0xAC 0x20 give the unit 0x20AC.
    units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                     (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  }
  return utf16::to_utf8(units);
}

std::string without_byte_order_marks(std::string text) {
  static constexpr std::string_view kMark = "\xEF\xBB\xBF";
  size_t at = text.find(kMark);
  if (at == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  // Copies the stretch before each mark and skips its three bytes. For mark, "ab", mark, "c" the
  // marks are found at 0 and 5, so nothing, then "ab", is copied here and "c" by the append after
  // the loop.
  for (; at != std::string::npos; at = text.find(kMark, from)) {
    out.append(text, from, at - from);
    from = at + kMark.size();
  }
  out.append(text, from);
  return out;
}

}  // namespace slides::vba::project
