#!/usr/bin/env python3
"""Reference entries for the DUMMY date-window tests, from Python's datetime: on a calendar
of every day starting 1 January 1990 (entry 1), the entries of the fourth Thursday of
November 1990-2030 and of 24-26 December 2000."""
import datetime

START = datetime.date(1990, 1, 1)


def entry(day):
    return (day - START).days + 1


thursdays = []
for year in range(1990, 2031):
    first = datetime.date(year, 11, 1)
    offset = (3 - first.weekday()) % 7  # Thursday is weekday 3
    thursdays.append(entry(first + datetime.timedelta(days=offset + 21)))
print("fourth Thursdays:", ", ".join(map(str, thursdays)))
print("24-26 Dec 2000:", [entry(datetime.date(2000, 12, d)) for d in (24, 25, 26)])
print("last entry:", entry(datetime.date(2030, 12, 31)))
