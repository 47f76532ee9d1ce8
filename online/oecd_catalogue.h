// The OECD download's catalogue: every dimension and code met in the SDMX generic-data
// replies of a run, with the English labels of the dataflows' codelists, and the index of
// the current reply's series by their key codes. Texts live in one pool and are known by
// their index in it; a code's index names the pair (dimension, code), as each new code
// entry takes its own copy.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace zota {

// The room the tables start with: large enough that a whole dataflow is indexed without
// regrowth (they grow by doubling beyond it); tests ask for less.
struct OECDSizes {
  size_t pool = 200000;      // bytes
  size_t series = 1000000;   // series of one reply
  size_t pairs = 5000000;    // key pairs of one reply
};

class OECDCatalogue {
 public:
  static constexpr int kNone = -1;

  struct Code {
    int code;   // pool index
    int label;  // pool index, or kNone
  };
  struct Dimension {
    int name;  // pool index
    std::vector<Code> codes;
  };
  struct Series {
    const tinyxml2::XMLElement* element;
    size_t firstPair;
    size_t pairCount;
  };
  struct Pair {
    int dimension;
    int code;  // pool index, or kNone
  };

  explicit OECDCatalogue(const OECDSizes& sizes = OECDSizes());

  // Empties the pool and the dimensions (the start of a run).
  void Clear();
  const char* Text(int index) const { return pool_.data() + index; }

  // Finds or declares the dimension; with a code, finds or adds it without a label.
  // Returns the dimension's index.
  int AddDimensionAndValue(const char* name, const char* code);
  // In dimension d: a given label replaces the code's; a new code is added with the label
  // (or none). Returns the code's pool index.
  int AddOrLookup(int d, const char* code, const char* label);
  // The dimension called name, or kNone.
  int FindDimension(const char* name) const;
  // The pool index of the code of dimension d whose text is code, or kNone.
  int FindCode(int d, const char* code) const;
  // The label of code index code in dimension d, or kNone.
  int LabelOf(int d, int code) const;

  // The reply's series keys into the catalogue. False when the document has no
  // message:GenericData holding a message:DataSet: the dataflow is not read.
  bool ReadReply(const tinyxml2::XMLDocument& reply);
  // The labels of a codelist file: returns false when it is no codelist document.
  bool ApplyCodelist(const tinyxml2::XMLDocument& codelist);
  // Indexes the reply's series (after ReadReply).
  void IndexSeries();

  size_t DimensionCount() const { return dimensionCount_; }
  const std::vector<Dimension>& Dimensions() const { return dimensions_; }
  const std::vector<Series>& SeriesIndex() const { return series_; }
  const std::vector<Pair>& Pairs() const { return pairs_; }

 private:
  int AddText(const char* text);
  std::string pool_;
  std::vector<Dimension> dimensions_;
  std::vector<Series> series_;
  std::vector<Pair> pairs_;
  size_t dimensionCount_ = 0;
  const tinyxml2::XMLElement* dataSet_ = nullptr;
};

}  // namespace zota
