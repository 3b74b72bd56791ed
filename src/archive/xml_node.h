// The element tree that ParseXML builds from a document; the game queries it by element and
// attribute names, compared without case for ASCII letters (double-byte characters whole).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/xml_reader.h"

class XmlNode {
 public:
  enum Type { kElement = 0, kText = 1 };

  XmlNode(Type type, XmlNode* parent) : parent_(parent), type_(type) {}
  // Frees the subtree without recursion, so a deeply nested document cannot exhaust the stack.
  ~XmlNode();
  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;

  XmlNode* Parent() const { return parent_; }
  Type GetType() const { return type_; }
  const std::string& Name() const { return name_; }
  const XmlAttributes& Attributes() const { return attributes_; }
  const std::vector<std::unique_ptr<XmlNode>>& Children() const { return children_; }
  const std::string& Text() const { return text_; }

  // The first child of that name (text children have empty names), or null.
  XmlNode* FindChild(std::string_view name) const;
  // The first attribute of that name, or null; the value is the pair's second string.
  const XmlAttribute* FindAttribute(std::string_view name) const;
  // Every child of that name, in document order.
  std::vector<XmlNode*> GetChildren(std::string_view name) const;
  // The texts of the text children joined without separators.
  std::string GetText() const;

 private:
  friend struct XmlBuilder;

  XmlNode* parent_;
  Type type_;
  std::string name_;
  XmlAttributes attributes_;
  std::vector<std::unique_ptr<XmlNode>> children_;
  std::string text_;
};

// Parses a document into a tree; null for a malformed document or one without an element.
// Every caller passes flags kXmlTrimText. Processing instructions and comments are dropped.
std::unique_ptr<XmlNode> ParseXML(const void* data, std::size_t size, unsigned flags);
