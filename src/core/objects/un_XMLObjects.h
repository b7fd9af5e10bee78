#pragma once
// Published properties reached by name: list them, read and write a value by property name,
// and follow a dotted path of object-typed properties to a nested object. Names match exactly
// (case-sensitive); an object without such a property is left alone.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Variant.h"

// The number of published properties of the class whose kind is in Kinds; fills Properties
// (in type-information order, base class first) when given.
int CountProperties(const TMetaClass *typeInfo, const std::set<TTypeKind> &kinds,
                    std::vector<const TPropInfo *> *properties = nullptr);
// "Name=TypeName" lines: value properties (all but class-typed) or object properties.
std::unique_ptr<TStringList> ListValueProperties(const TObject *object);
std::unique_ptr<TStringList> ListObjectProperties(const TObject *object);

void GetStringPropValue(const TObject *object, const std::string &name, std::string &value);
void SetStringPropValue(TObject *object, const std::string &name, const std::string &value);
// Enumerations and sets as their names; a failing read answers Unassigned.
Variant GetPublishedPropValue(const TObject *object, const std::string &name);
// Nothing for nil, an unknown name or a Null value; an enumeration may be given by name.
void SetPublishedPropValue(TObject *object, const std::string &name, const Variant &value);

std::string PathHead(const std::string &path); // before the first "."; empty without one
std::string PathTail(const std::string &path); // after the first "."; the path without one
TObject *GetObjectByPath(const TObject *object, const std::string &path);
