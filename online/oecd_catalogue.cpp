// The OECD catalogue and the two passes over an SDMX generic-data reply (see
// oecd_catalogue.h). Element names are compared exactly, as the messages spell them; an
// element a reply lacks (a series without its key, a value without "id") is passed over.
#include "online/oecd_catalogue.h"

#include <tinyxml2.h>

#include <cstring>

namespace zota {

namespace {

using tinyxml2::XMLElement;

// The first top-level element of the document with this name.
const XMLElement* TopElement(const tinyxml2::XMLDocument& document, const char* name) {
  return document.FirstChildElement(name);
}

}  // namespace

OECDCatalogue::OECDCatalogue(const OECDSizes& sizes) {
  // Room is reserved for speed alone. Growth may move the pool, so a pointer from Text() holds
  // only until the next text is added, while an index stays good until Clear.
  pool_.reserve(sizes.pool);
  series_.reserve(sizes.series);
  pairs_.reserve(sizes.pairs);
}

void OECDCatalogue::Clear() {
  pool_.clear();
  dimensions_.clear();
  series_.clear();
  pairs_.clear();
  dimensionCount_ = 0;
  // The pointer leads into the caller's reply document; with it null, IndexSeries leaves an empty
  // index.
  dataSet_ = nullptr;
}

// The index is the pool's size before the text is added, and the zero byte lets Text() return a C
// string. In an empty pool "REF_AREA" gets 0, "FREQ" 9 and "M" 14.
int OECDCatalogue::AddText(const char* text) {
  const int index = int(pool_.size());
  pool_.append(text);
  pool_.push_back('\0');
  return index;
}

int OECDCatalogue::FindDimension(const char* name) const {
  for (size_t d = 0; d < dimensions_.size(); ++d)
    if (std::strcmp(Text(dimensions_[d].name), name) == 0) return int(d);
  return kNone;
}

// The range check lets a caller pass on the kNone of a failed FindDimension. The result is a place
// in the pool, not a position in the dimension's list of codes.
int OECDCatalogue::FindCode(int d, const char* code) const {
  if (d < 0 || size_t(d) >= dimensions_.size()) return kNone;
  for (const Code& c : dimensions_[size_t(d)].codes)
    if (std::strcmp(Text(c.code), code) == 0) return c.code;
  return kNone;
}

// kNone covers both an unknown code and a known one that has no label yet.
int OECDCatalogue::LabelOf(int d, int code) const {
  if (d < 0 || size_t(d) >= dimensions_.size()) return kNone;
  for (const Code& c : dimensions_[size_t(d)].codes)
    if (c.code == code) return c.label;
  return kNone;
}

// Dimensions are numbered in the order they are first met: OECDRun declares "REF_AREA" and then
// "FREQ", and relies on the latter being 1. A code already known keeps its label.
int OECDCatalogue::AddDimensionAndValue(const char* name, const char* code) {
  int d = FindDimension(name);
  if (d == kNone) {
    const int text = AddText(name);
    dimensions_.push_back({text, {}});
    d = int(dimensions_.size() - 1);
  }
  if (code != nullptr) AddOrLookup(d, code, nullptr);
  return d;
}

// The dimension must exist, as d is not checked. A known code keeps its index when its label
// changes, so pairs that hold the index stay valid; the old label's text remains in the pool until
// Clear.
int OECDCatalogue::AddOrLookup(int d, const char* code, const char* label) {
  const int labelIndex = label != nullptr ? AddText(label) : kNone;
  std::vector<Code>& codes = dimensions_[size_t(d)].codes;
  for (Code& c : codes) {
    if (std::strcmp(Text(c.code), code) == 0) {
      if (labelIndex != kNone) c.label = labelIndex;
      return c.code;
    }
  }
  const int codeIndex = AddText(code);
  codes.push_back({codeIndex, labelIndex});
  return codeIndex;
}

// The series and pairs of the previous reply go first, even if this one fails, since they refer to
// its document. Dimensions and codes stay and add up over the run. The reply must outlive the use
// of dataSet_ and of the index built from it.
bool OECDCatalogue::ReadReply(const tinyxml2::XMLDocument& reply) {
  dataSet_ = nullptr;
  series_.clear();
  pairs_.clear();
  const XMLElement* message = TopElement(reply, "message:GenericData");
  // A reply without its data set is a dataflow not read, not a null to follow.
  if (message == nullptr || (dataSet_ = message->FirstChildElement("message:DataSet")) == nullptr)
    return false;
  for (const XMLElement* s = dataSet_->FirstChildElement("generic:Series"); s != nullptr;
       s = s->NextSiblingElement("generic:Series")) {
    const XMLElement* key = s->FirstChildElement("generic:SeriesKey");
    if (key == nullptr) continue;
    for (const XMLElement* v = key->FirstChildElement("generic:Value"); v != nullptr;
         v = v->NextSiblingElement("generic:Value")) {
      // A value without "value" still declares its dimension, with no code added.
      if (const char* id = v->Attribute("id")) AddDimensionAndValue(id, v->Attribute("value"));
    }
  }
  dimensionCount_ = dimensions_.size();
  return true;
}

// Labels go only to dimensions already known, so this runs after ReadReply. Codes of the list that
// the reply did not use are added too. A document that failed to parse lacks the element path and
// gives false.
bool OECDCatalogue::ApplyCodelist(const tinyxml2::XMLDocument& codelist) {
  const XMLElement* structure = TopElement(codelist, "message:Structure");
  const XMLElement* structures = structure != nullptr ? structure->FirstChildElement("message:Structures") : nullptr;
  const XMLElement* lists = structures != nullptr ? structures->FirstChildElement("structure:Codelists") : nullptr;
  if (lists == nullptr) return false;
  for (const XMLElement* list = lists->FirstChildElement("structure:Codelist"); list != nullptr;
       list = list->NextSiblingElement("structure:Codelist")) {
    // The id is a three-character prefix and the dimension's name; a shorter one names none.
    const char* id = list->Attribute("id");
    if (id == nullptr || std::strlen(id) < 3) continue;
    // For "CL_FREQ" the name looked up is "FREQ".
    const int d = FindDimension(id + 3);
    if (d == kNone) continue;
    const bool adjustment = std::strcmp(id + 3, "ADJUSTMENT") == 0;
    for (const XMLElement* code = list->FirstChildElement("structure:Code"); code != nullptr;
         code = code->NextSiblingElement("structure:Code")) {
      const char* value = code->Attribute("id");
      if (value == nullptr || std::strcmp(value, "_Z") == 0) continue;
      // Without an English name the label becomes the empty text. An English name that does not
      // begin with text gives null instead, which leaves an earlier label in place.
      const char* label = "";
      for (const XMLElement* name = code->FirstChildElement("common:Name"); name != nullptr;
           name = name->NextSiblingElement("common:Name")) {
        const char* lang = name->Attribute("xml:lang");
        if (lang == nullptr || std::strcmp(lang, "en") != 0) continue;
        const tinyxml2::XMLNode* first = name->FirstChild();
        label = first != nullptr && first->ToText() != nullptr ? first->Value() : nullptr;
        break;
      }
      // The two adjustment codes get fixed short labels, set after the search so that they win
      // over the list's own names.
      if (adjustment && std::strcmp(value, "S") == 0) label = "SA";
      if (adjustment && std::strcmp(value, "N") == 0) label = "NSA";
      AddOrLookup(d, value, label);
    }
  }
  return true;
}

// Walks the same elements as ReadReply, which has already entered their dimensions and codes, so
// the lookups here add nothing. Equal codes of a dimension give equal indices, and series can be
// matched by comparing integers.
void OECDCatalogue::IndexSeries() {
  series_.clear();
  pairs_.clear();
  if (dataSet_ == nullptr) return;
  for (const XMLElement* s = dataSet_->FirstChildElement("generic:Series"); s != nullptr;
       s = s->NextSiblingElement("generic:Series")) {
    // A series without its key would match every area: it is passed over, as in ReadReply.
    const XMLElement* key = s->FirstChildElement("generic:SeriesKey");
    if (key == nullptr) continue;
    // Each series keeps an offset and a count, which survive a regrowth of pairs_: keys of 3 and
    // then 4 values give (0, 3) and (3, 4).
    const size_t first = pairs_.size();
    for (const XMLElement* v = key->FirstChildElement("generic:Value"); v != nullptr;
         v = v->NextSiblingElement("generic:Value")) {
      const char* id = v->Attribute("id");
      if (id == nullptr) continue;
      const int d = FindDimension(id);
      const char* value = v->Attribute("value");
      pairs_.push_back({d, value != nullptr ? FindCode(d, value) : kNone});
    }
    series_.push_back({s, first, pairs_.size() - first});
  }
}

}  // namespace zota
