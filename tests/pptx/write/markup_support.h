// Helpers of the markup writer tests: prefixes as a new part uses them, a
// part's prefixes from a root written for the test, and a check that a
// fragment reads as XML once its namespaces are declared around it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "opc/xml.h"
#include "pptx/markup/markup_prefixes.h"

namespace slides::pptx::markup::testing {

inline const std::string kWrapNs =
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")"
    R"( xmlns:p14="http://schemas.microsoft.com/office/powerpoint/2010/main")";

// The fragment inside a root that declares a, r, p and p14; a test failure
// when it is not well-formed.
inline ::testing::AssertionResult reads_as_xml(std::string_view fragment) {
  const std::string text = "<w" + kWrapNs + ">" + std::string(fragment) + "</w>";
  auto doc = opc::parse_xml(text);
  if (doc.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << doc.error().text() << " in " << fragment;
}

// A parsed document that keeps its text beside it.
struct Parsed {
  std::unique_ptr<std::string> text;
  std::unique_ptr<opc::XmlDocument> doc;
  opc::XmlNode root() const { return doc->root_element(); }
  // The first element of that local name in document order.
  opc::XmlNode find(std::string_view local) const {
    for (opc::XmlNode n : doc->root().descendants()) {
      if (n.is_element() && n.local_name() == local) return n;
    }
    return {};
  }
};

inline Parsed parse(std::string text) {
  Parsed out;
  out.text = std::make_unique<std::string>(std::move(text));
  auto doc = opc::parse_xml(*out.text);
  if (!doc.ok()) {
    ADD_FAILURE() << doc.error().text() << " in " << *out.text;
    *out.text = "<w/>";
    doc = opc::parse_xml(*out.text);
  }
  out.doc = std::make_unique<opc::XmlDocument>(std::move(doc).value());
  return out;
}

// A fragment parsed inside the namespace-declaring wrapper.
inline Parsed parse_fragment(std::string_view fragment) {
  return parse("<w" + kWrapNs + ">" + std::string(fragment) + "</w>");
}

}  // namespace slides::pptx::markup::testing
