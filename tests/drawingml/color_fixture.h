// Small DrawingML fixtures for the colour, fill, character and theme tests: a
// snippet parsed inside a wrapper element that declares the usual prefixes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "opc/xml.h"

namespace slides::drawingml::fixture {

inline constexpr std::string_view kDml = "http://schemas.openxmlformats.org/drawingml/2006/main";

class Snippet {
 public:
  // `body` may use the prefixes a, p, r and x (an unrelated namespace).
  explicit Snippet(std::string_view body)
      : text_(std::make_unique<std::string>(
            "<w xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
            " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\""
            " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
            " xmlns:x=\"urn:example:other\">" +
            std::string(body) + "</w>")) {
    auto parsed = opc::parse_xml(*text_);
    if (!parsed.ok()) {
      ADD_FAILURE() << "fixture does not parse: " << parsed.error().text() << "\n" << *text_;
      return;
    }
    doc_.emplace(std::move(parsed).value());
  }

  // The first element of the snippet.
  opc::XmlNode node() const { return doc_ ? doc_->root_element().first_element_child() : opc::XmlNode(); }
  // The wrapper element around the snippet.
  opc::XmlNode wrapper() const { return doc_ ? doc_->root_element() : opc::XmlNode(); }

 private:
  std::unique_ptr<std::string> text_;
  std::optional<opc::XmlDocument> doc_;
};

// The value of a Result as text, or "error:" and its error.
template <class E>
std::string shown(const Result<std::string, E>& r) {
  return r.ok() ? r.value() : "error:" + r.error();
}

}  // namespace slides::drawingml::fixture
