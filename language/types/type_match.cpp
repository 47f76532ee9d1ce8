// Whether a value of one type may stand where another is wanted. Only the shape of the
// types is compared here; numeric conversions (INTEGER to REAL and so on) belong to the
// evaluator, so two different basic types never match.
#include "language/types/type_table.h"

namespace zota {

namespace {

bool IsArrayKind(ETYPECODE kind) { return kind >= kKindVector && kind <= kKindMatrix; }

// A row names only lower codes (see BasicTypes and Install); following only such
// references keeps the recursion finite even over a corrupt row.
ETYPECODE Below(ETYPECODE from, ETYPECODE ref) { return ref >= 0 && ref < from ? ref : -1; }

}  // namespace

LOGICAL ETypeTable::TypesMatch(ETYPECODE given, ETYPECODE wanted) const {
  if (given < 0 || wanted < 0) return FALSE;
  if (given == wanted || wanted == kTypeAny) return TRUE;
  const TYPETRIPLE& g = Row(given);
  const TYPETRIPLE& w = Row(wanted);
  const ETYPECODE gElement = Below(given, g.element);
  const ETYPECODE wElement = Below(wanted, w.element);
  // The element comparison is made at most once per call: repeating it at every level of
  // nested arrays would double the work per level.
  int elementsMatch = -1;
  if (g.kind == w.kind && g.kind != kKindBasic && g.kind != kKindFunction) {
    elementsMatch = TypesMatch(gElement, wElement) ? 1 : 0;
    if (elementsMatch) return TRUE;
  }
  if (w.kind == kKindAlternative &&
      (TypesMatch(given, wElement) || TypesMatch(given, Below(wanted, w.extra)))) {
    return TRUE;
  }
  // An array of one shape is accepted where another shape of matching elements is
  // wanted; functions and lists compare their result or element types only.
  const bool bothArrays = IsArrayKind(g.kind) && IsArrayKind(w.kind);
  const bool bothFunctions = g.kind == kKindFunction && w.kind == kKindFunction;
  const bool bothLists = g.kind == kKindList && w.kind == kKindList;
  if (!bothArrays && !bothFunctions && !bothLists) return FALSE;
  if (elementsMatch < 0) elementsMatch = TypesMatch(gElement, wElement) ? 1 : 0;
  return LOGICAL(elementsMatch);
}

LOGICAL ETypeTable::MatchingTypes(ETYPECODE given, ETYPECODE wanted) const {
  const TYPETRIPLE& g = Row(given);
  const TYPETRIPLE& w = Row(wanted);
  if (g.kind == w.kind && g.kind != kKindBasic && g.kind != kKindFunction) {
    return TypesMatch(Below(given, g.element), Below(wanted, w.element));
  }
  if (w.kind == kKindAlternative) {
    return TypesMatch(given, Below(wanted, w.element)) ||
           TypesMatch(given, Below(wanted, w.extra));
  }
  return FALSE;
}

LOGICAL ETypeTable::MatchingArrays(ETYPECODE a, ETYPECODE b) const {
  const TYPETRIPLE& ra = Row(a);
  const TYPETRIPLE& rb = Row(b);
  return IsArrayKind(ra.kind) && IsArrayKind(rb.kind) &&
         TypesMatch(Below(a, ra.element), Below(b, rb.element));
}

}  // namespace zota
