// The JSON form of a calendar, kept in graph files for their time axis. What a file
// holds is untrusted: every key is checked for its type and range before the calendar
// changes, since the JSON library throws on a type mismatch and a period count of 0
// would divide by zero later.
#include <cmath>

#include <json/json.h>

#include "base/calendar_internal.h"
#include "base/memory.h"
#include "base/messages.h"

namespace zota {

namespace {

constexpr const char* kClassNames[] = {"Undated", "Irregular", "PerYear", "PerWeek",
                                       "DaysPer", "YearsPer",  "Mapped"};

const char* PanelName(int16_t form) {
  return form == kPanelIndividuals ? "Panel" : form == kPanelIntraday ? "Intraday" : "Linear";
}

[[noreturn]] void BadCalendar() { error(msg::kCalendarFrequencyUnusable); }

// An integer key within [low, high]; a missing or null key reads as 0.
int64_t ReadInteger(const Json::Value& object, const char* key, int64_t low, int64_t high) {
  const Json::Value& value = object[key];
  if (value.isNull()) return 0;
  if (!value.isInt64()) BadCalendar();
  const int64_t v = value.asInt64();
  if (v < low || v > high) BadCalendar();
  return v;
}

int16_t ReadShort(const Json::Value& object, const char* key) {
  return int16_t(ReadInteger(object, key, INT16_MIN, INT16_MAX));
}

int32_t ReadLong32(const Json::Value& object, const char* key) {
  return int32_t(ReadInteger(object, key, INT32_MIN, INT32_MAX));
}

uint16_t ReadClass(const Json::Value& object) {
  const Json::Value& value = object["class"];
  if (value.isNull()) return kCalendarUndated;
  if (!value.isString()) BadCalendar();
  const std::string name = value.asString();
  for (uint16_t c = 1; c <= kCalendarMapped; ++c)
    if (name == kClassNames[c]) return c;
  return kCalendarUndated;
}

// The mapped days must be finite day numbers in order, so that the interpolation search
// of DateToEntry never divides by zero or runs on an unsorted map.
Json::ArrayIndex CheckMapping(const Json::Value& mapping) {
  if (mapping.isNull()) return 0;
  if (!mapping.isArray()) BadCalendar();
  double previous = -INFINITY;
  for (const Json::Value& day : mapping) {
    if (!day.isNumeric()) BadCalendar();
    const double v = day.asDouble();
    if (!std::isfinite(v) || v < -2147483647.0 || v > 2147483647.0 || v < previous)
      BadCalendar();
    previous = v;
  }
  return mapping.size();
}

void* AllocateIn(MEMTYPE storage, uint64_t count, uint64_t size) {
  if (storage == kLocked) return EMemoryManager::AllocLocked(count, size);
  if (storage == kPermanent) return EMemoryManager::AllocPerm(count, size);
  return EMemoryManager::AllocTemp(count, size);
}

}  // namespace

Json::Value DATEINFO::ToJSON(Json::Value& object) const {
  object["class"] = dateClass >= 1 && dateClass <= kCalendarMapped ? kClassNames[dateClass]
                                                                    : kClassNames[0];
  object["extra"] = Json::Int(periods);
  object["digits"] = Json::Int(digits);
  object["special"] = Json::Int(baseDay);
  if (dateClass >= kCalendarPerYear && dateClass <= kCalendarYearsPer) {
    object["info"] = Json::Int(periods);
    object["year"] = Json::Int(startYear);
  }
  if (dateClass == kCalendarPerYear || dateClass == kCalendarYearsPer)
    object["period"] = Json::Int(startPeriod);
  if (dateClass == kCalendarPerWeek || dateClass == kCalendarDaysPer) {
    object["month"] = Json::Int(startPeriod);
    object["day"] = Json::Int(startDay);
    object["julian"] = Json::Int(baseDay);
  }
  if (panelForm != kPanelNone) {
    object["pclass"] = PanelName(panelForm);
    object["precord"] = Json::Int(block);
  }
  if (HasMap()) {
    Json::Value& mapping = object["mapping"] = Json::Value(Json::arrayValue);
    for (int64_t k = 1; k <= mapCount; ++k) mapping.append(map[k]);
  }
  return object;
}

namespace {

// "pclass" names the panel form; a name not known reads as no panel form.
int16_t ReadPanelForm(const Json::Value& object) {
  const Json::Value& value = object["pclass"];
  if (value.isNull()) return kPanelNone;
  if (!value.isString()) BadCalendar();
  const std::string name = value.asString();
  return name == "Panel" ? kPanelIndividuals : name == "Intraday" ? kPanelIntraday : kPanelNone;
}

}  // namespace

void DATEINFO::FromJSON(Json::Value value, MEMTYPE storage) {
  // Read through a const reference: the non-const lookup would add the keys it asks for.
  const Json::Value& object = value;
  if (!object.isNull() && !object.isObject()) BadCalendar();
  DATEINFO c;
  c.dateClass = ReadClass(object);
  c.periods = ReadLong32(object, "extra");
  c.digits = ReadShort(object, "digits");
  c.baseDay = ReadLong32(object, "special");
  if (c.dateClass >= kCalendarPerYear && c.dateClass <= kCalendarYearsPer) {
    c.periods = ReadLong32(object, "info");
    c.startYear = ReadShort(object, "year");
    if (c.dateClass == kCalendarPerWeek || c.dateClass == kCalendarDaysPer) {
      c.startPeriod = ReadShort(object, "month");
      c.startDay = ReadShort(object, "day");
      c.baseDay = ReadLong32(object, "julian");
    } else {
      c.startPeriod = ReadShort(object, "period");
    }
  }
  Json::ArrayIndex count = 0;
  c.panelForm = ReadPanelForm(object);
  if (c.panelForm != kPanelNone) c.block = ReadLong32(object, "precord");
  if (c.dateClass == kCalendarMapped) count = CheckMapping(object["mapping"]);
  if (!c.IsValid()) BadCalendar();
  if (count > 0) {
    double* days = static_cast<double*>(AllocateIn(storage, count, sizeof(double)));
    for (Json::ArrayIndex i = 0; i < count; ++i) days[i] = object["mapping"][i].asDouble();
    c.map = days - 1;
    c.mapCount = count;
  }
  *this = c;
}

}  // namespace zota
