/*
 * Builds a tree from parser events and answers queries on it. ParseXML passes an XmlBuilder as the
 * user pointer, and its static handlers attach each new node to the innermost open element. Every
 * node is owned by its parent's child list, or by the builder while it is the root; parent links
 * and query results are plain pointers that die with the tree.
 */
#include "archive/xml_node.h"

#include "platform/text.h"

// Each node's children move to the pending list before the node is destroyed, so its own
// destructor finds nothing to descend into.
XmlNode::~XmlNode() {
  std::vector<std::unique_ptr<XmlNode>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<XmlNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
}

XmlNode* XmlNode::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (platform::EqualsNoCaseAscii(child->name_, name)) return child.get();
  }
  return nullptr;
}

const XmlAttribute* XmlNode::FindAttribute(std::string_view name) const {
  for (const auto& attribute : attributes_) {
    if (platform::EqualsNoCaseAscii(attribute.first, name)) return &attribute;
  }
  return nullptr;
}

std::vector<XmlNode*> XmlNode::GetChildren(std::string_view name) const {
  std::vector<XmlNode*> found;
  for (const auto& child : children_) {
    if (platform::EqualsNoCaseAscii(child->name_, name)) found.push_back(child.get());
  }
  return found;
}

std::string XmlNode::GetText() const {
  std::string text;
  for (const auto& child : children_) {
    if (child->type_ == kText) text += child->text_;
  }
  return text;
}

struct XmlBuilder {
  // Innermost element last. The pointers stay valid when a child list grows, since only the owning
  // pointers move, not the nodes.
  std::vector<XmlNode*> open;
  std::unique_ptr<XmlNode> root;

  static XmlBuilder& Of(void* user) { return *static_cast<XmlBuilder*>(user); }

  static bool OnStartElement(XmlParser&, void* user, const std::string& name, const XmlAttributes& attributes) {
    XmlBuilder& builder = Of(user);
    XmlNode* parent = builder.open.empty() ? nullptr : builder.open.back();
    auto node = std::make_unique<XmlNode>(XmlNode::kElement, parent);
    node->name_ = name;
    node->attributes_ = attributes;
    // Taken before the move below empties node.
    XmlNode* added = node.get();
    if (parent) {
      parent->children_.push_back(std::move(node));
    } else {
      builder.root = std::move(node);  // a second top-level element replaces (and frees) the first
    }
    builder.open.push_back(added);
    return true;
  }

  static bool OnText(XmlParser&, void* user, const std::string& text) {
    XmlBuilder& builder = Of(user);
    // Text outside any element has no parent and is dropped.
    if (builder.open.empty()) return true;
    XmlNode* parent = builder.open.back();
    auto node = std::make_unique<XmlNode>(XmlNode::kText, parent);
    node->text_ = text;
    parent->children_.push_back(std::move(node));
    return true;
  }

  static bool OnEndElement(XmlParser&, void* user, const std::string&) {
    XmlBuilder& builder = Of(user);
    // The end tag's name is not compared; the innermost open element is closed.
    if (!builder.open.empty()) builder.open.pop_back();
    return true;
  }
};

std::unique_ptr<XmlNode> ParseXML(const void* data, std::size_t size, unsigned flags) {
  CMemoryReader reader(data, size);
  XmlParser parser;
  XmlBuilder builder;
  XmlHandlers handlers;
  handlers.text = &XmlBuilder::OnText;
  handlers.startElement = &XmlBuilder::OnStartElement;
  handlers.endElement = &XmlBuilder::OnEndElement;
  // The handlers always return true, so a stopped parse cannot occur here. On a syntax error the
  // partial tree is freed with the builder.
  if (parser.Parse(reader, handlers, &builder, flags) == XmlParser::kSyntaxError) return nullptr;
  return std::move(builder.root);
}
