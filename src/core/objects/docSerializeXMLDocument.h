#pragma once
// The document model behind the XML writers and readers (pugixml), shared by the plain and
// the typed form and by nothing else.

#include <pugixml.hpp>
#include <vector>

// One node on the writer's or reader's stack; a reader node keeps its own cursor over its
// children, so named look-ups and list walks can be mixed in one object.
struct TdocXMLDOMNodeItem {
  pugi::xml_node Node;
  pugi::xml_node Cursor;
  int ChildCount = 0;
};

struct TdocXMLDocument {
  pugi::xml_document Doc;
  std::vector<TdocXMLDOMNodeItem> Stack;

  pugi::xml_node Top() const { return Stack.empty() ? pugi::xml_node() : Stack.back().Node; }
  void Push(pugi::xml_node node) {
    TdocXMLDOMNodeItem item;
    item.Node = node;
    item.Cursor = node.first_child();
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) ++item.ChildCount;
    Stack.push_back(item);
  }
  void Pop() {
    if (!Stack.empty()) Stack.pop_back();
  }
  pugi::xml_node NextChild() {
    if (Stack.empty()) return {};
    pugi::xml_node n = Stack.back().Cursor;
    if (n) Stack.back().Cursor = n.next_sibling();
    return n;
  }
};

