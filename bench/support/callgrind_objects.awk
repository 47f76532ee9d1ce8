# Exclusive instructions per object from a callgrind output file (one event, Ir): cost lines
# count for the current ob=; the line after calls= is a call's inclusive cost and is skipped.
# Object names are compressed: "(n) name" the first time, "(n)" after, in ob= or cob= lines;
# costs are kept by name, so that files of several processes may be read one after another.
function object(s,   id, nm) {
  id = s; sub(/\).*/, ")", id); nm = s; sub(/^\([0-9]+\) ?/, "", nm)
  if (nm != "") name[id] = nm
  return id
}
/^ob=/ { ob = object(substr($0, 4)); next }
/^cob=/ { object(substr($0, 5)); next }
/^calls=/ { skip = 1; next }
/^[0-9+*-]/ { if (skip) { skip = 0; next } cost[name[ob]] += $NF; total += $NF; next }
END { for (o in cost) printf "%d %s\n", cost[o], o; printf "%d TOTAL\n", total }
