// The parser's fixed tables: the operator rows with their signatures and opcodes (tried in
// this order), the operators' texts for mismatch messages, the conversion table with the
// more general side of each pair, and the fetch and element opcodes by type.
#include "language/parser/internal.h"

namespace zota {

namespace {
constexpr ETYPECODE I = kTypeInteger, R = kTypeReal, C = kTypeComplex, L = kTypeLabel,
                    S = kTypeString, EQ = kTypeEquation, MO = kTypeModel, PS = kTypeParmset,
                    MR = kTypeMatrixReal, MC = kTypeMatrixComplex, LT = kSigListT,
                    VT = kSigVectorT, MA = kSigMatrixAny, FN = kSigFunction,
                    T = kTypeGeneric, LA = kTypeListAny, VA = 400, PA = 76;
}  // namespace

const REDUCTIONINFO ReductionInfo[] = {
    // +
    {kTkPlus, 467, 2, {I, I}, I}, {kTkPlus, 468, 2, {R, R}, R}, {kTkPlus, 469, 2, {C, C}, C},
    {kTkPlus, 470, 2, {S, I}, S}, {kTkPlus, 471, 2, {S, S}, S},
    {kTkPlus, 472, 2, {MR, MR}, MR}, {kTkPlus, 473, 2, {MC, MC}, MC},
    {kTkPlus, 474, 2, {PS, PS}, PS}, {kTkPlus, 475, 2, {MO, MO}, MO},
    {kTkPlus, 476, 2, {EQ, EQ}, EQ}, {kTkPlus, 477, 2, {MR, R}, MR},
    {kTkPlus, 478, 2, {R, MR}, MR}, {kTkPlus, 479, 2, {LT, LT}, LT},
    {kTkPlus, 480, 2, {LT, T}, LT}, {kTkPlus, 481, 2, {LT, VT}, LT},
    // binary -
    {kTkMinus, 482, 2, {I, I}, I}, {kTkMinus, 483, 2, {R, R}, R}, {kTkMinus, 484, 2, {C, C}, C},
    {kTkMinus, 485, 2, {MR, MR}, MR}, {kTkMinus, 486, 2, {MC, MC}, MC},
    {kTkMinus, 487, 2, {EQ, EQ}, EQ}, {kTkMinus, 488, 2, {MR, R}, MR},
    {kTkMinus, 489, 2, {R, MR}, MR}, {kTkMinus, 490, 2, {LT, LT}, LT},
    {kTkMinus, 491, 2, {LT, T}, LT}, {kTkMinus, 492, 2, {LT, VT}, LT},
    // *
    {kTkTimes, 493, 2, {I, I}, I}, {kTkTimes, 494, 2, {R, R}, R}, {kTkTimes, 495, 2, {R, C}, C},
    {kTkTimes, 496, 2, {C, R}, C}, {kTkTimes, 497, 2, {C, C}, C},
    {kTkTimes, 498, 2, {R, MR}, MR}, {kTkTimes, 499, 2, {MR, R}, MR},
    {kTkTimes, 500, 2, {MR, MR}, MR}, {kTkTimes, 501, 2, {C, MC}, MC},
    {kTkTimes, 502, 2, {MC, C}, MC}, {kTkTimes, 503, 2, {MC, MC}, MC},
    {kTkTimes, 504, 2, {R, EQ}, EQ}, {kTkTimes, 505, 2, {EQ, R}, EQ},
    // /
    {kTkDivide, 506, 2, {I, I}, I}, {kTkDivide, 507, 2, {R, R}, R},
    {kTkDivide, 508, 2, {C, C}, C}, {kTkDivide, 509, 2, {MR, R}, MR},
    {kTkDivide, 510, 2, {MC, C}, MC},
    // ~ ~~ ~\ .
    {kTkGlue, 511, 2, {MR, MR}, MR}, {kTkGlue, 514, 2, {EQ, EQ}, MO},
    {kTkGlue, 515, 2, {MO, EQ}, MO}, {684, 512, 2, {MR, MR}, MR},
    {kTkBlockDiagonal, 513, 2, {MR, MR}, MR},
    // = (checked against the variable assigned)
    {kTkAssign, 516, 1, {FN}, FN}, {kTkAssign, 517, 1, {I}, I}, {kTkAssign, 518, 1, {R}, R},
    {kTkAssign, 519, 1, {C}, C}, {kTkAssign, 520, 1, {L}, L}, {kTkAssign, 521, 1, {S}, S},
    {kTkAssign, 522, 1, {MA}, MA}, {kTkAssign, 523, 1, {EQ}, EQ},
    {kTkAssign, 524, 1, {MO}, MO}, {kTkAssign, 525, 1, {PS}, PS},
    {kTkAssign, 526, 1, {LA}, LA}, {kTkAssign, 529, 1, {PA}, PA},
    {kTkAssign, 527, 1, {VA}, LA}, {kTkAssign, 528, 1, {LA}, VA},
    // compound assignments
    {679, 530, 2, {I, I}, I}, {679, 531, 2, {R, R}, R}, {679, 532, 2, {C, C}, C},
    {680, 533, 2, {I, I}, I}, {680, 534, 2, {R, R}, R}, {680, 535, 2, {C, C}, C},
    {681, 536, 2, {I, I}, I}, {681, 537, 2, {R, R}, R}, {681, 538, 2, {C, C}, C},
    {682, 539, 2, {I, I}, I}, {682, 540, 2, {R, R}, R}, {682, 541, 2, {C, C}, C},
    // unary -
    {kTkNegate, 542, 1, {I}, I}, {kTkNegate, 543, 1, {R}, R}, {kTkNegate, 544, 1, {C}, C},
    // comparisons
    {kTkEqual, 546, 2, {I, I}, I}, {kTkEqual, 547, 2, {R, R}, R},
    {kTkEqual, 548, 2, {C, C}, I}, {kTkEqual, 549, 2, {S, S}, I},
    {kTkEqual, 550, 2, {MA, R}, R},
    {kTkPower, 551, 2, {I, I}, I}, {kTkPower, 552, 2, {R, R}, R},
    {kTkPower, 553, 2, {C, C}, C}, {kTkPower, 554, 2, {MR, I}, MR},
    {kTkGreaterEqual, 555, 2, {I, I}, I}, {kTkGreaterEqual, 556, 2, {R, R}, R},
    {kTkGreaterEqual, 557, 2, {S, S}, I}, {kTkGreaterEqual, 558, 2, {MA, R}, R},
    {kTkGreater, 559, 2, {I, I}, I}, {kTkGreater, 560, 2, {R, R}, R},
    {kTkGreater, 561, 2, {S, S}, I},
    {kTkNotEqual, 562, 2, {I, I}, I}, {kTkNotEqual, 563, 2, {R, R}, R},
    {kTkNotEqual, 564, 2, {C, C}, I}, {kTkNotEqual, 565, 2, {S, S}, I},
    {kTkLessEqual, 566, 2, {I, I}, I}, {kTkLessEqual, 567, 2, {R, R}, R},
    {kTkLessEqual, 568, 2, {S, S}, I}, {kTkLessEqual, 569, 2, {MA, R}, R},
    {kTkLess, 570, 2, {I, I}, I}, {kTkLess, 571, 2, {R, R}, R}, {kTkLess, 572, 2, {S, S}, I},
    // logical
    {kTkAnd, 573, 2, {I, I}, I}, {kTkAnd, 574, 2, {R, R}, R},
    {kTkNot, 575, 1, {I}, I}, {kTkNot, 576, 1, {R}, R},
    {kTkOr, 577, 2, {I, I}, I}, {kTkOr, 578, 2, {R, R}, R},
    {kTkXor, 579, 2, {I, I}, I}, {kTkXor, 580, 2, {R, R}, R},
    // elementwise
    {kTkElemTimes, 581, 2, {MR, MR}, MR}, {kTkElemDivide, 582, 2, {MR, MR}, MR},
    {kTkElemPower, 583, 2, {MR, R}, MR},
    // dates and panel entries
    {kTkDate3, 584, 3, {I, I, I}, I}, {kTkColon, 585, 2, {I, I}, I},
    {kTkPanel, 586, 2, {I, I}, I},
};
const int kReductionCount = int(sizeof ReductionInfo / sizeof ReductionInfo[0]);

const TKNOPERATOR TKNOperators[24] = {
    {655, 2, "** or ^"}, {656, 2, "*"}, {657, 2, "/"}, {658, 2, "+"}, {659, 2, "-"},
    {660, 1, "-"}, {662, 2, ".AND."}, {663, 2, ".OR."}, {664, 2, ".XOR."}, {665, 1, ".NOT."},
    {666, 2, "== or .EQ."}, {667, 2, "<> or .NE."}, {668, 2, "> or .GT."},
    {669, 2, "< or .LT."}, {670, 2, ">= or .GE."}, {671, 2, "<= or .LE."}, {672, 2, "="},
    {676, 2, ".*"}, {677, 2, "./"}, {678, 2, ".^"}, {679, 2, "+="}, {680, 2, "-="},
    {681, 2, "*="}, {682, 2, "/="},
};

const TYPECASTINFO typeCastInfo[] = {
    {13, 1, 587, 1},  {1, 2, 588, 1},   {1, 3, 589, 1},   {1, 24, 590, 1},  {1, 25, 591, 1},
    {1, 6, 592, 1},   {4, 5, 593, 1},   {5, 4, 594, 0},   {24, 1, 595, 0},  {25, 1, 595, 0},
    {2, 3, 596, 1},   {24, 15, 597, 1}, {24, 37, 597, 1}, {2, 15, 598, 1},  {2, 17, 598, 1},
    {2, 16, 598, 1},  {2, 37, 598, 1},  {1, 34, 1, 1},    {2, 34, 1, 1},    {3, 34, 1, 1},
    {4, 34, 1, 1},    {5, 34, 1, 1},    {6, 34, 1, 1},    {24, 34, 595, 1}, {25, 34, 595, 1},
    {15, 17, 599, 0}, {16, 17, 599, 0}, {37, 17, 599, 0}, {15, 16, 600, 1}, {17, 16, 600, 1},
    {16, 15, 601, 0}, {17, 15, 601, 0}, {37, 15, 601, 0}, {15, 38, 602, 1}, {17, 38, 602, 1},
    {16, 38, 602, 1}, {37, 38, 602, 1}, {199, 37, 603, 1}, {16, 37, 1, 0},  {17, 37, 1, 0},
    {15, 37, 1, 0},   {6, 7, 604, 1},   {14, 7, 605, 1},  {398, 400, 606, 1}, {400, 398, 607, 1},
    {408, 398, 607, 1}, {409, 398, 607, 1}, {410, 398, 607, 1},
};
const int kTypeCastCount = int(sizeof typeCastInfo / sizeof typeCastInfo[0]);
static_assert(sizeof typeCastInfo / sizeof typeCastInfo[0] == 48, "48 conversion rows");

const ADDRESSCAST addressCast[13] = {
    {1, 608},   {2, 609},   {3, 610},   {4, 611},   {5, 612},   {400, 613}, {408, 614},
    {409, 615}, {410, 615}, {36, 616},  {35, 617},  {354, 618}, {398, 619},
};

}  // namespace zota
