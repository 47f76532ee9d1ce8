# One line per VAR order, case and rank: trace, its p-value, lambda-max, its p-value.
/^Lag order/ { lag = $4 }
/^Case/ { c = $2; sub(":", "", c); want = 1 }
/^Corrected/ { want = 0 }
want && /^ +[0-3] +[0-9.]+ +[0-9.]+ \[/ {
  gsub(/[\[\]]/, "")
  printf "lag %s case %s rank %s trace %s p %s lmax %s p %s\n", lag, c, $1, $3, $4, $5, $6
}
