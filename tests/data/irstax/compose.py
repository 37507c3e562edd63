#!/usr/bin/env python3
"""Composes the golden IRSTAX files of the tests by hand, record by record.

Each record is written as a list of (position, text) pairs read off the tax-year-2010 record
layout (T, A, B, C, K and F records of 750 positions). A text must fill exactly one field of the
layout, starting at the field's first position and as wide as the field; every other position
stays blank, and 749-750 hold CR LF. The values are those of the tests' fixtures, typed out here
as the file must carry them (upper case, digits only in telephone numbers, whole cents).

    python3 compose.py           writes every golden file of this folder
    python3 compose.py --check   fails when a golden file differs from what is composed here

The tests only read the golden files and never write one; ctest runs --check, so that a file
and its record list here cannot drift apart.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent

# The 14 payment amount codes of tax year 2010; amounts F and G stay blank.
AMOUNT_CODES = "123456789ABCDE"


def _amount_fields(first, width, what):
    return {first + width * i: {width: f"{what} {code}"} for i, code in enumerate(AMOUNT_CODES)}


# The positions 1-543 of every payee record.
_B_COMMON = {
    2: {4: "payment year"},
    6: {1: "corrected return indicator"},
    7: {4: "payee name control"},
    11: {1: "type of TIN"},
    12: {9: "payee's TIN"},
    21: {20: "payer's account number for payee"},
    41: {4: "payer's office code"},
    **_amount_fields(55, 12, "payment amount"),
    247: {1: "foreign country indicator"},
    248: {40: "first payee name line"},
    288: {40: "second payee name line"},
    368: {40: "payee mailing address"},
    448: {40: "payee city", 51: "foreign payee's city, province, postal code and country"},
    488: {2: "payee state"},
    490: {9: "payee ZIP code"},
    500: {8: "record sequence number"},
}

# First position of each field -> {width: name}. A field that the layout leaves blank is not
# listed. Two widths at one position are the domestic and the foreign form of the address.
LAYOUT = {
    "T": {
        2: {4: "payment year"},
        6: {1: "prior year data indicator"},
        7: {9: "transmitter's TIN"},
        16: {5: "transmitter control code"},
        28: {1: "test file indicator"},
        29: {1: "foreign entity indicator"},
        30: {40: "transmitter name"},
        70: {40: "transmitter name, continued"},
        110: {40: "company name"},
        150: {40: "company name, continued"},
        190: {40: "company mailing address"},
        230: {40: "company city"},
        270: {2: "company state"},
        272: {9: "company ZIP code"},
        296: {8: "total number of payees"},
        304: {40: "contact name"},
        344: {15: "contact telephone and extension"},
        359: {50: "contact e-mail address"},
        500: {8: "record sequence number"},
        518: {1: "vendor indicator"},
        519: {40: "vendor name"},
        559: {40: "vendor mailing address"},
        599: {40: "vendor city"},
        639: {2: "vendor state"},
        641: {9: "vendor ZIP code"},
        650: {40: "vendor contact name"},
        690: {15: "vendor contact telephone"},
    },
    "A": {
        2: {4: "payment year"},
        6: {1: "combined federal/state filer"},
        12: {9: "payer's TIN"},
        21: {4: "payer name control"},
        25: {1: "last filing indicator"},
        26: {2: "type of return"},
        28: {14: "amount codes"},
        52: {1: "foreign entity indicator"},
        53: {40: "first payer name line"},
        93: {40: "second payer name line"},
        133: {1: "transfer agent indicator"},
        134: {40: "payer shipping address"},
        174: {40: "payer city", 51: "foreign payer's city, province, postal code and country"},
        214: {2: "payer state"},
        216: {9: "payer ZIP code"},
        225: {15: "payer's telephone number and extension"},
        500: {8: "record sequence number"},
    },
    # Positions 544-748 are those of 1099-MISC; another type's file names its own below.
    "B": {
        **_B_COMMON,
        544: {1: "second TIN notice"},
        547: {1: "direct sales indicator, or type of payment"},
        548: {9: "insured's social security number"},
        557: {40: "insured's name"},
        597: {40: "insured's street address"},
        637: {40: "insured's city", 51: "insured's foreign address"},
        677: {2: "insured's state"},
        679: {9: "insured's ZIP code"},
        688: {1: "status of illness indicator"},
        689: {8: "date certified"},
        697: {1: "qualified contract indicator"},
        663: {60: "special data entries"},
        723: {12: "state income tax withheld"},
        735: {12: "local income tax withheld"},
        747: {2: "combined federal/state code"},
    },
    # The payee record of 1099-INT ("B" in the file): its own positions from 544 on.
    "B6": {
        **_B_COMMON,
        544: {1: "second TIN notice"},
        547: {40: "foreign country or U.S. possession"},
        587: {13: "CUSIP number"},
        663: {60: "special data entries"},
        723: {12: "state income tax withheld"},
        735: {12: "local income tax withheld"},
        747: {2: "combined federal/state code"},
    },
    "C": {
        2: {8: "number of payees"},
        **_amount_fields(16, 18, "control total"),
        500: {8: "record sequence number"},
    },
    "K": {
        2: {8: "number of payees"},
        **_amount_fields(16, 18, "control total"),
        500: {8: "record sequence number"},
        707: {18: "state income tax withheld total"},
        725: {18: "local income tax withheld total"},
        747: {2: "combined federal/state code"},
    },
    "F": {
        2: {8: "number of A records"},
        10: {21: "zeros"},
        50: {8: "total number of payees"},
        500: {8: "record sequence number"},
    },
}


# --- how values are written -----------------------------------------------------------------


def text(value, width):
    """Left-justified and blank-filled; a text never silently loses a character here."""
    if len(value) > width:
        raise ValueError(f"{value!r} is wider than {width}")
    return value.ljust(width)


def count(number, width):
    """Right-justified and zero-filled."""
    return str(number).rjust(width, "0")


def cents(amount, width):
    """An amount in whole cents, zero-filled; a negative one starts with "-"."""
    if amount < 0:
        return "-" + count(-amount, width - 1)
    return count(amount, width)


def amounts(first, width, by_code):
    """The 14 amounts (B record) or control totals (C and K records) from the first position:
    the codes given with their cents, the others zero."""
    unknown = set(by_code) - set(AMOUNT_CODES)
    if unknown:
        raise ValueError(f"no amount code {sorted(unknown)}")
    return [(first + width * i, cents(by_code.get(code, 0), width))
            for i, code in enumerate(AMOUNT_CODES)]


# The positions 544-748 of the B record that a type of return other than 1099-MISC defines.
OWN_B_FIELDS = {
    "F": {  # 1099-G
        547: {1: "trade or business indicator"},
        548: {4: "tax year of refund"},
        663: {60: "special data entries"},
        723: {12: "state income tax withheld"},
        735: {12: "local income tax withheld"},
        747: {2: "combined federal/state code"},
    },
    "J": {  # 1099-H
        547: {2: "number of months eligible"},
        663: {60: "special data entries"},
    },
    "L": {  # 5498
        547: {1: "IRA indicator"},
        548: {1: "SEP indicator"},
        549: {1: "SIMPLE indicator"},
        550: {1: "Roth IRA indicator"},
        551: {1: "RMD indicator"},
        552: {4: "year of postponed contribution"},
        556: {2: "postponed contribution code"},
        558: {2: "repayment code"},
        562: {8: "RMD date"},
        663: {60: "special data entries"},
        747: {2: "combined federal/state code"},
    },
    "V": {  # 5498-ESA
        663: {60: "special data entries"},
    },
    "K": {  # 5498-SA
        547: {1: "Medicare Advantage MSA indicator"},
        548: {1: "HSA indicator"},
        549: {1: "Archer MSA indicator"},
        663: {60: "special data entries"},
    },
    "9": {  # 1099-R
        545: {2: "distribution code"},
        547: {1: "taxable amount not determined indicator"},
        548: {1: "IRA/SEP/SIMPLE indicator"},
        549: {1: "total distribution indicator"},
        550: {2: "percentage of total distribution"},
        552: {4: "first year of designated Roth contribution"},
        663: {60: "special data entries"},
        723: {12: "state income tax withheld"},
        735: {12: "local income tax withheld"},
        747: {2: "combined federal/state code"},
    },
    "3": {  # 1098
        663: {60: "special data entries"},
    },
    "X": {  # 1098-C
        546: {1: "transaction indicator"},
        547: {1: "transfer after improvements indicator"},
        548: {1: "transfer below fair market value indicator"},
        549: {39: "year, make and model of vehicle"},
        588: {25: "vehicle identification number"},
        613: {39: "vehicle description"},
        652: {8: "date of contribution"},
        660: {1: "donee indicator"},
        661: {1: "intangible religious benefits indicator"},
        662: {1: "deduction $500 or less indicator"},
        663: {60: "special data entries"},
        723: {8: "date of sale"},
        731: {16: "goods and services"},
    },
    "M": {  # 1099-SA
        545: {2: "distribution code"},
        547: {1: "Medicare Advantage MSA indicator"},
        548: {1: "HSA indicator"},
        549: {1: "Archer MSA indicator"},
        723: {12: "state income tax withheld"},
        735: {12: "local income tax withheld"},
    },
    "N": {  # 3921
        547: {8: "date option granted"},
        555: {8: "date option exercised"},
        563: {8: "number of shares transferred"},
        575: {40: "corporation whose stock is transferred"},
    },
    "Z": {  # 3922
        547: {8: "date option granted"},
        555: {8: "date option exercised"},
        563: {8: "number of shares transferred"},
        571: {8: "date legal title transferred"},
    },
}

# The type of return of each file that holds one other than 1099-MISC.
FILE_TYPE = {}


def layout_of(kind, type_of_return):
    if kind != "B" or type_of_return not in OWN_B_FIELDS:
        return LAYOUT[kind]
    common = {p: w for p, w in LAYOUT["B"].items() if p < 544}
    return {**common, **OWN_B_FIELDS[type_of_return]}


def compose(kind, fields, type_of_return="A"):
    line = [" "] * 748
    line[0] = kind[0]
    taken = set()
    for position, value in fields:
        widths = layout_of(kind, type_of_return).get(position)
        if widths is None:
            raise ValueError(f"{kind} record: no field starts at {position}")
        if len(value) not in widths:
            raise ValueError(f"{kind} record, {position}: {value!r} is {len(value)} wide, "
                             f"the field {sorted(widths)}")
        if position in taken:
            raise ValueError(f"{kind} record: {position} is placed twice")
        taken.add(position)
        for ch in value:
            if not (" " <= ch <= "~") or ch.islower():
                raise ValueError(f"{kind} record, {position}: {value!r} is not upper-case ASCII")
        line[position - 1:position - 1 + len(value)] = value
    return "".join(line) + "\r\n"


def check_file(name, records):
    """What the file's own records must agree on: order, numbering, counts and totals."""
    kinds = "".join(kind[0] for kind, _ in records)
    if not (kinds.startswith("T") and kinds.endswith("F") and kinds.count("T") == 1
            and kinds.count("F") == 1):
        raise ValueError(f"{name}: records {kinds}")
    for number, (kind, fields) in enumerate(records, start=1):
        if (500, count(number, 8)) not in fields:
            raise ValueError(f"{name}: record {number} ({kind}) lacks its sequence number")

    def value(fields, position):
        return dict(fields)[position]

    payees = count(kinds.count("B"), 8)
    if value(records[0][1], 296) != payees or value(records[-1][1], 50) != payees:
        raise ValueError(f"{name}: T and F must count {payees} payees")
    if value(records[-1][1], 2) != count(kinds.count("A"), 8):
        raise ValueError(f"{name}: F must count {kinds.count('A')} A records")
    # Each C record counts and totals the B records since its A record, each K record those of
    # them that carry its combined federal/state code.
    since_a = []
    for kind, fields in records:
        if kind == "A":
            since_a = []
        elif kind[0] == "B":
            since_a.append(fields)
        elif kind in "CK":
            payees = [b for b in since_a if kind == "C" or dict(b).get(747) == value(fields, 747)]
            what = f"{name}: {kind} record {value(fields, 500)}"
            if value(fields, 2) != count(len(payees), 8):
                raise ValueError(f"{what} must count {len(payees)} payees")
            sums = [(16 + 18 * i, 55 + 12 * i) for i in range(len(AMOUNT_CODES))]
            if kind == "K":
                sums += [(707, 723), (725, 735)]
            for total_at, amount_at in sums:
                # A type without state and local tax leaves 723-746 blank: its totals are 0.
                total = sum(int(dict(b).get(amount_at, "0")) for b in payees)
                if value(fields, total_at) != cents(total, 18):
                    raise ValueError(f"{what}: the total at {total_at} must be {total}")


def golden_files():
    return {name: "".join(compose(kind, fields, FILE_TYPE.get(name, "A"))
                          for kind, fields in records)
            for name, records in SCENARIOS.items()}


# --- the scenarios ----------------------------------------------------------------------------
# Each list holds the records of one file in order. Names and their values: see <name>.md.

SCENARIOS = {}

MISC_TYPE = [(26, "A "), (28, "12345678ABCDE ")]
INT_TYPE = [(26, "6 "), (28, "12345689      ")]
LTC_TYPE = [(26, "T "), (28, "12            ")]


def T(fields):
    return ("T", fields)


def A(fields):
    return ("A", fields)


def B(fields):
    return ("B", fields)


def B_INT(fields):
    return ("B6", fields)


def C(fields):
    return ("C", fields)


def K(fields):
    return ("K", fields)


def F(fields):
    return ("F", fields)


def end_of_transmission(payers, payees, sequence):
    return F([(2, count(payers, 8)), (10, "0" * 21), (50, count(payees, 8)),
              (500, count(sequence, 8))])


# The writer's own tests: transmitter(), payer(), payee() and the vendor of IrsFileWriterTest.
WRITER_TRANSMITTER = [
    (7, "123456789"), (16, "12A34"),
    (30, text("ACME FILING SERVICES", 40)),
    (110, text("ACME FILING SERVICES", 40)),
    (150, text("ATTN: RETURNS", 40)),
    (190, text("1 MAIN ST", 40)),
    (230, text("DAYTON", 40)),
    (270, "OH"),
    (272, text("45402", 9)),
    (304, text("PAT DOE", 40)),
    (344, text("937555010012", 15)),
    (359, text("PAT@ACME.EXAMPLE", 50)),
]
WRITER_VENDOR = [
    (518, "V"),
    (519, text("LEDGERLINE SOFTWARE", 40)),
    (559, text("77 QUARRY ROAD", 40)),
    (599, text("BURLINGTON", 40)),
    (639, "VT"),
    (641, "054011234"),
    (650, text("ROBIN VALE", 40)),
    (690, text("8025550177", 15)),
]


def writer_t(payees, year="2010", marks=()):
    return T([(2, year), *marks] + WRITER_TRANSMITTER + WRITER_VENDOR
             + [(296, count(payees, 8)), (500, "00000001")])


def writer_a(sequence, name="BRIGHT WIDGETS INC", tin="987654321", year="2010", coded=False):
    return A([(2, year)] + ([(6, "1")] if coded else []) + [
        (12, tin), (21, "BRIG"), *MISC_TYPE,
        (53, text(name, 40)),
        (133, "0"),
        (134, text("200 ELM STREET", 40)),
        (174, text("COLUMBUS", 40)),
        (214, "OH"),
        (216, "432150001"),
        (225, text("6145550142", 15)),
        (500, count(sequence, 8)),
    ])


def writer_b(sequence, name, tin, rent_cents, indicator=" ", state_cents=0, code="  "):
    return B([
        (2, "2010"), (6, indicator), (7, "SMIT"), (11, "2"), (12, tin),
        (21, text("ACCT-1", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": rent_cents}),
        (248, text(name, 40)),
        (368, text("12 OAK AVE 4B", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, count(sequence, 8)),
        (723, cents(state_cents, 12)), (735, cents(0, 12)), (747, code),
    ])


def payer_end(sequence, payees, totals):
    return C([(2, count(payees, 8)), *amounts(16, 18, totals), (500, count(sequence, 8))])


SCENARIOS["writer-one-payee"] = [
    writer_t(1),
    writer_a(2),
    writer_b(3, "JOHN SMITH", "111223333", 123456),
    payer_end(4, 1, {"1": 123456}),
    end_of_transmission(1, 1, 5),
]

SCENARIOS["writer-prior-year-test-file"] = [
    # Prior-year data, test file and foreign transmitter.
    writer_t(0, year="2009", marks=[(6, "P"), (28, "T"), (29, "1")]),
    writer_a(2, year="2009"),
    payer_end(3, 0, {}),
    end_of_transmission(1, 0, 4),
]

SCENARIOS["writer-corrections-apart"] = [
    writer_t(3),
    writer_a(2),
    writer_b(3, "ANN ADAMS", "111111111", 100, indicator="C"),
    writer_b(4, "CY CHEN", "333333333", 300, indicator="C"),
    payer_end(5, 2, {"1": 400}),
    writer_a(6),
    writer_b(7, "BOB BROWN", "222222222", 200, indicator="G"),
    payer_end(8, 1, {"1": 200}),
    end_of_transmission(2, 3, 9),
]

SCENARIOS["writer-state-totals"] = [
    writer_t(3),
    writer_a(2, coded=True),
    writer_b(3, "PAYEE", "123456789", 1000, state_cents=11, code="25"),
    writer_b(4, "PAYEE", "123456789", 2000, state_cents=22, code="06"),
    writer_b(5, "PAYEE", "123456789", 4000, state_cents=44, code="25"),
    payer_end(6, 3, {"1": 7000}),
    K([(2, count(1, 8)), *amounts(16, 18, {"1": 2000}), (500, count(7, 8)),
       (707, cents(22, 18)), (725, cents(0, 18)), (747, "06")]),
    K([(2, count(2, 8)), *amounts(16, 18, {"1": 5000}), (500, count(8, 8)),
       (707, cents(55, 18)), (725, cents(0, 18)), (747, "25")]),
    end_of_transmission(1, 3, 9),
]

SCENARIOS["writer-second-payer-appended"] = [
    writer_t(3),
    writer_a(2, "FIRST PAYER", "900000001"),
    writer_b(3, "JOHN SMITH", "111223333", 100),
    payer_end(4, 1, {"1": 100}),
    writer_a(5, "SECOND PAYER", "900000002"),
    writer_b(6, "ANN ADAMS", "111111111", 200),
    writer_b(7, "BOB BROWN", "222222222", 300),
    payer_end(8, 2, {"1": 500}),
    end_of_transmission(2, 3, 9),
]

SCENARIOS["writer-second-payer-unattended"] = [
    writer_t(2),
    writer_a(2, "FIRST PAYER", "900000001"),
    writer_b(3, "JOHN SMITH", "111223333", 100),
    payer_end(4, 1, {"1": 100}),
    writer_a(5, "SECOND PAYER", "900000002"),
    writer_b(6, "ANN ADAMS", "111111111", 200),
    payer_end(7, 1, {"1": 200}),
    end_of_transmission(2, 2, 8),
]

# Runs through the transmitter row and the client of the data module. The vendor block comes
# from the build's configuration: the tests mask 519-704; here are the default build's values.
DEFAULT_VENDOR = [
    (518, "V"),
    (519, text("QUILLARY SOFTWARE", 40)),
    (559, text("100 MAIN STREET", 40)),
    (599, text("SPRINGFIELD", 40)),
    (639, "IL"),
    (641, text("62701", 9)),
    (650, text("QUILLARY SUPPORT", 40)),
    (690, text("8005550199", 15)),
]

# EfileTest of tests/efile/EfileFixture.h and MiscEfileTest of Form1099WindowEfileTest: the
# same transmitter row as the file carries it.
ROW_TRANSMITTER = [
    (2, "2010"), (7, "123456789"), (16, "12A34"),
    (30, text("ACME FILING SERVICES", 40)),
    (110, text("ACME FILING SERVICES", 40)),
    (190, text("1 MAIN ST", 40)),
    (230, text("DAYTON", 40)),
    (270, "OH"),
    (272, text("45402", 9)),
    (304, text("PAT DOE", 40)),
    (344, text("9375550100", 15)),
    (359, text("PAT@ACME.EXAMPLE", 50)),
]


def row_t(payees):
    return T(ROW_TRANSMITTER + DEFAULT_VENDOR + [(296, count(payees, 8)), (500, "00000001")])


def client_a(sequence, name, name_control, tin="987654321", last=False, coded=False,
             return_type=MISC_TYPE):
    return A([(2, "2010")] + ([(6, "1")] if coded else []) + [
        (12, tin), (21, name_control)] + ([(25, "1")] if last else []) + [
        *return_type,
        (53, text(name, 40)),
        (133, "0"),
        (134, text("200 ELM STREET", 40)),
        (174, text("COLUMBUS", 40)),
        (214, "OH"),
        (216, "432150001"),
        (225, text("6145550142", 15)),
        (500, count(sequence, 8)),
    ])


SCENARIOS["reporting-every-misc-box"] = [
    row_t(1),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG"),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, "ACCT-000000000000000"), (41, "OF1 "),
        *amounts(55, 12, {"1": 100, "2": 201, "3": 302, "4": 403, "5": 504, "6": 605,
                          "7": 706, "8": 807, "A": 908, "B": 1009, "C": 1110, "D": 1211,
                          "E": 1312}),
        (248, text("JOHN SMITH", 40)),
        (288, text("DBA SMITH RENTALS", 40)),
        (368, text("12 OAK AVE 4B", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, "443081234"),
        (500, "00000003"),
        (544, "2"), (547, "1"),
        (723, cents(1175, 12)), (735, cents(0, 12)),
    ]),
    payer_end(4, 1, {"1": 100, "2": 201, "3": 302, "4": 403, "5": 504, "6": 605, "7": 706,
                     "8": 807, "A": 908, "B": 1009, "C": 1110, "D": 1211, "E": 1312}),
    end_of_transmission(1, 1, 5),
]

INT_AMOUNTS = {"1": 123456, "2": 1000, "3": 25075, "4": 2800, "5": 310, "6": 1234,
               "8": 50000, "9": 7525}

SCENARIOS["reporting-every-int-box"] = [
    row_t(1),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=INT_TYPE),
    B_INT([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, "SAV-0042            "), (41, "OF1 "),
        *amounts(55, 12, INT_AMOUNTS),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (544, "2"),
        (547, text("CANADA", 40)),
        (587, "912828AB1".rjust(13)),
        (723, cents(0, 12)), (735, cents(0, 12)),
    ]),
    payer_end(4, 1, INT_AMOUNTS),
    end_of_transmission(1, 1, 5),
]

# Form1099LtcReportingTest: a domestic policyholder whose insured lives in Toledo, then a
# foreign policyholder whose insured's address is the foreign line.
SCENARIOS["reporting-ltc"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=LTC_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("POL-77", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": 1250075, "2": 40000}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "1"), (548, "444556666"),
        (557, text("MARY SMITH", 40)),
        (597, text("8 LAKE ST", 40)),
        (637, text("TOLEDO", 40)), (677, "OH"), (679, "436041234"),
        (688, "1"), (689, "20100315"), (697, "1"),
        (723, cents(0, 12)), (735, cents(0, 12)),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"2": 99}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
        (547, "2"), (548, "777889999"),
        (557, text("PAUL DUPONT", 40)),
        (597, text("4 RUE DU LAC", 40)),
        (637, text("LYON 69002 FRANCE", 51)),
        (688, "2"),
        (723, cents(0, 12)), (735, cents(0, 12)),
    ]),
    payer_end(5, 2, {"1": 1250075, "2": 40099}),
    end_of_transmission(1, 2, 6),
]


# A return of the window tests: AppendReturn's domestic payee at 12 Oak Ave, Akron OH 44308 with
# TIN 111-22-3333, changed by the case.
def window_b(sequence, name, by_code, name_control=None, indicator=" ", tin="111223333",
             account="", street="12 OAK AVE", city="AKRON", state="OH", zip_code="44308",
             second_tin_notice=" ", state_cents=0, code="  ", foreign_line=None):
    address = ([(247, "1"), (448, text(foreign_line, 51))] if foreign_line else
               [(448, text(city, 40)), (488, state), (490, text(zip_code, 9))])
    return B([
        (2, "2010"), (6, indicator), (7, name_control or name[:4]), (11, "2"), (12, tin),
        (21, text(account, 20)), (41, "OF1 "),
        *amounts(55, 12, by_code),
        (248, text(name, 40)),
        (368, text(street, 40)),
        *address,
        (500, count(sequence, 8)),
        (544, second_tin_notice),
        (723, cents(state_cents, 12)), (735, cents(0, 12)), (747, code),
    ])


SCENARIOS["window-originals"] = [
    row_t(2),
    client_a(2, "CLIENT 1001", "CLIE", last=True),
    window_b(3, "ALICE ADAMS", {"4": 1000, "7": 250050}, street="9 PINE RD 4B",
             city="BUFFALO", state="NY", zip_code="14201", second_tin_notice="2",
             state_cents=625),
    window_b(4, "CHARLIE BROWN", {"1": 10000}, tin="222334444", account="ACCT-7",
             zip_code="443081234"),
    payer_end(5, 2, {"1": 10000, "4": 1000, "7": 250050}),
    end_of_transmission(1, 2, 6),
]

SCENARIOS["window-combined-state"] = [
    row_t(5),
    client_a(2, "CLIENT 1001", "CLIE", coded=True),
    window_b(3, "A OHIO", {"1": 1000}, state_cents=100, code="39"),
    window_b(4, "B INDIANA", {"2": 2000}, state_cents=200, code="18"),
    window_b(5, "C OHIO AGAIN", {"1": 500}, code="39"),
    window_b(6, "D NO PROGRAM STATE", {"3": 700}),
    window_b(7, "E ABROAD", {"1": 300}, foreign_line="PARIS FRANCE"),
    payer_end(8, 5, {"1": 1800, "2": 2000, "3": 700}),
    K([(2, count(1, 8)), *amounts(16, 18, {"2": 2000}), (500, count(9, 8)),
       (707, cents(200, 18)), (725, cents(0, 18)), (747, "18")]),
    K([(2, count(2, 8)), *amounts(16, 18, {"1": 1500}), (500, count(10, 8)),
       (707, cents(100, 18)), (725, cents(0, 18)), (747, "39")]),
    end_of_transmission(1, 5, 11),
]

SCENARIOS["window-corrections-g"] = [
    row_t(2),
    client_a(2, "CLIENT 1001", "CLIE"),
    window_b(3, "G RETURN", {}, indicator="G"),
    window_b(4, "G AND C", {}, indicator="G"),
    payer_end(5, 2, {}),
    end_of_transmission(1, 2, 6),
]

SCENARIOS["window-second-payer"] = [
    row_t(3),
    client_a(2, "CLIENT 1001", "CLIE"),
    window_b(3, "FIRST PAYEE", {"1": 100}),
    payer_end(4, 1, {"1": 100}),
    client_a(5, "SECOND PAYER LLC", "CLIE", tin="555667777"),
    window_b(6, "SECOND PAYEE", {"2": 200}),
    window_b(7, "THIRD PAYEE", {"2": 300}),
    payer_end(8, 2, {"2": 500}),
    end_of_transmission(2, 3, 9),
]


# 1099-G: type of return "F", amount codes 1, 2, 4, 5, 6, 7 and 9.
FILE_TYPE["reporting-every-g-box"] = "F"
G_AMOUNTS = {"1": 100001, "2": 25050, "4": 10000, "5": 505, "6": 606, "7": 707, "9": 909}
SCENARIOS["reporting-every-g-box"] = [
    row_t(1),
    A([
        (2, "2010"), (12, "987654321"), (21, "BRIG"),
        (26, "F "), (28, "1245679       "),
        (53, text("BRIGHT WIDGETS INC", 40)),
        (133, "0"),
        (134, text("200 ELM STREET", 40)),
        (174, text("COLUMBUS", 40)),
        (214, "OH"),
        (216, "432150001"),
        (225, text("6145550142", 15)),
        (500, "00000002"),
    ]),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("ACCT-9", 20)), (41, "OF1 "),
        *amounts(55, 12, G_AMOUNTS),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "1"), (548, "2008"),
        (723, cents(325, 12)), (735, cents(0, 12)),
    ]),
    payer_end(4, 1, G_AMOUNTS),
    end_of_transmission(1, 1, 5),
]


# 1099-DIV: type of return "1", twelve amount codes; the second TIN notice at 544, the foreign
# country at 547 and the payee's combined federal/state code at 747.
OWN_B_FIELDS["1"] = {
    544: {1: "second TIN notice"},
    547: {40: "foreign country or U.S. possession"},
    663: {60: "special data entries"},
    723: {12: "state income tax withheld"},
    735: {12: "local income tax withheld"},
    747: {2: "combined federal/state code"},
}
FILE_TYPE["reporting-every-div-box"] = "1"
DIV_AMOUNTS = {"1": 123456, "2": 100000, "3": 50025, "6": 10000, "7": 5000, "8": 2500,
               "9": 7575, "A": 28000, "B": 1234, "C": 987, "D": 30000, "E": 40000}
SCENARIOS["reporting-every-div-box"] = [
    row_t(1),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", coded=True,
             return_type=[(26, "1 "), (28, "1236789ABCDE  ")]),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("DIV-7", 20)), (41, "OF1 "),
        *amounts(55, 12, DIV_AMOUNTS),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (544, "2"), (547, text("CANADA", 40)),
        (723, cents(0, 12)), (735, cents(0, 12)), (747, "39"),
    ]),
    payer_end(4, 1, DIV_AMOUNTS),
    K([(2, count(1, 8)), *amounts(16, 18, DIV_AMOUNTS), (500, count(5, 8)),
       (707, cents(0, 18)), (725, cents(0, 18)), (747, "39")]),
    end_of_transmission(1, 1, 6),
]


# 1099-B: type of return "B", seven amount codes that keep their signs; the gross-proceeds
# indicator, the date of sale, the CUSIP number, the description, the shares and their classes
# and box 12 in the type's own positions.
OWN_B_FIELDS["B"] = {
    544: {1: "second TIN notice"},
    547: {1: "gross proceeds indicator"},
    548: {8: "date of sale"},
    556: {13: "CUSIP number"},
    569: {39: "description"},
    608: {8: "number of shares exchanged"},
    616: {10: "classes of stock exchanged"},
    626: {1: "loss not allowed indicator"},
    663: {60: "special data entries"},
    723: {12: "state income tax withheld"},
    735: {12: "local income tax withheld"},
    747: {2: "combined federal/state code"},
}
FILE_TYPE["reporting-every-b-box"] = "B"
B_AMOUNTS = {"2": 250000, "3": 30000, "4": 7500, "6": -123456, "7": 10000, "8": -5025,
             "9": 99999}
SCENARIOS["reporting-every-b-box"] = [
    row_t(1),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=[(26, "B "), (28, "2346789       ")]),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("BRK-3", 20)), (41, "OF1 "),
        *amounts(55, 12, B_AMOUNTS),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (544, "2"), (547, "2"), (548, "20100315"), (556, "912828AB1".rjust(13)),
        (569, text("100 SH XYZ CORP", 39)), (608, count(100, 8)), (616, text("COMMON", 10)),
        (626, "1"),
        (723, cents(0, 12)), (735, cents(0, 12)),
    ]),
    payer_end(4, 1, B_AMOUNTS),
    end_of_transmission(1, 1, 5),
]


# 1099-H: box 1 under code 1, the months under codes 2 to D, the count of months at 547-548;
# no account, no state or local tax and no combined federal/state code.
H_TYPE = [(26, "J "), (28, "123456789ABCD ")]


def h_b(sequence, name, tin, by_code, months, street="12 OAK AVE", zip_code="44308"):
    return B([
        (2, "2010"), (7, name[:4]), (11, "2"), (12, tin), (41, "OF1 "),
        *amounts(55, 12, by_code),
        (248, text(name, 40)),
        (368, text(street, 40)),
        (448, text("AKRON", 40)), (488, "OH"), (490, text(zip_code, 9)),
        (500, count(sequence, 8)),
        (547, count(months, 2)),
    ])


FILE_TYPE["window-1099h"] = "J"
SCENARIOS["window-1099h"] = [
    row_t(2),
    client_a(2, "CLIENT 1001", "CLIE", return_type=H_TYPE),
    h_b(3, "ANN ADAMS", "111223333",
        {"1": 120000, **{code: 10000 for code in "23456789ABCD"}}, 12, street="9 PINE RD 4B"),
    h_b(4, "BOB BROWN", "222334444", {"1": 25050, "B": 8350, "C": 8350, "D": 8350}, 3,
        zip_code="443081234"),
    payer_end(5, 2, {"1": 145050, **{code: 10000 for code in "23456789A"},
                     "B": 18350, "C": 18350, "D": 18350}),
    end_of_transmission(1, 2, 6),
]


# --- 1099-OID, 1099-S, 1099-Q and 1099-PATR: Form1099PayeeRecordsTest -----------------------
# Each file: the client of MagReportingTest, a domestic payee with every box and a foreign one.

OWN_B_FIELDS["D"] = {  # 1099-OID
    544: {1: "second TIN notice"},
    547: {39: "description"},
    663: {60: "special data entries"},
    723: {12: "state income tax withheld"},
    735: {12: "local income tax withheld"},
    747: {2: "combined federal/state code"},
}


def own_b(sequence, name, name_control, by_code, own, account="", foreign_line=None):
    """A payee of MagReportingTest's AppendReturn at 12 Oak Ave, Akron OH 44308, or abroad."""
    address = ([(247, "1"), (448, text(foreign_line, 51))] if foreign_line else
               [(448, text("AKRON", 40)), (488, "OH"), (490, text("44308", 9))])
    return B([
        (2, "2010"), (7, name_control), (11, "2"), (12, "111223333"),
        *([(21, text(account, 20))] if account else []), (41, "OF1 "),
        *amounts(55, 12, by_code),
        *address[:1],
        (248, text(name, 40)),
        (368, text("12 OAK AVE", 40)),
        *address[1:],
        (500, count(sequence, 8)),
        *own,
    ])


OID_TYPE = [(26, "D "), (28, "123467        ")]
OID_SMITH = {"1": 100000, "2": 2550, "3": 500, "4": 2800, "6": 30000, "7": 125}
OID_ZEROS = [(723, cents(0, 12)), (735, cents(0, 12))]

FILE_TYPE["reporting-oid"] = "D"
SCENARIOS["reporting-oid"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", coded=True, return_type=OID_TYPE),
    own_b(3, "JOHN SMITH", "SMIT", OID_SMITH,
          [(544, "2"), (547, text("5% TREASURY NOTE DUE 2015", 39)), *OID_ZEROS, (747, "39")],
          account="OID-7"),
    own_b(4, "ANNE DUPONT", "DUPO", {"1": 5000},
          [(547, text("ZERO COUPON BOND", 39)), *OID_ZEROS, (747, "  ")],
          foreign_line="LYON 69001 FRANCE"),
    payer_end(5, 2, {**OID_SMITH, "1": 105000}),
    K([(2, count(1, 8)), *amounts(16, 18, OID_SMITH), (500, count(6, 8)),
       (707, cents(0, 18)), (725, cents(0, 18)), (747, "39")]),
    end_of_transmission(1, 2, 7),
]

# Form5498ReportingTest: the client of reporting-ltc, a combined federal/state filer. 5498: a
# domestic participant with every box and a CFSP state, and a foreign one, who files no state.
FIVE_498_TYPE = [(26, "L "), (28, "12345689ABCD  ")]
FILE_TYPE["reporting-5498"] = "L"
SCENARIOS["reporting-5498"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", coded=True, return_type=FIVE_498_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("IRA-1", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": 500000, "2": 123456, "3": 10000, "4": 5000, "5": 2500075,
                          "6": 1234, "8": 20000, "9": 30000, "A": 40000, "B": 150000,
                          "C": 60000, "D": 70000}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE 4B", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "1"), (551, "1"), (552, "2008"), (556, "PO"), (558, "QR"), (562, "20110401"),
        (747, "39"),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"5": 99}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
        (548, "1"), (550, "1"),
    ]),
    payer_end(5, 2, {"1": 500000, "2": 123456, "3": 10000, "4": 5000, "5": 2500174,
                     "6": 1234, "8": 20000, "9": 30000, "A": 40000, "B": 150000,
                     "C": 60000, "D": 70000}),
    K([(2, count(1, 8)),
       *amounts(16, 18, {"1": 500000, "2": 123456, "3": 10000, "4": 5000, "5": 2500075,
                         "6": 1234, "8": 20000, "9": 30000, "A": 40000, "B": 150000,
                         "C": 60000, "D": 70000}),
       (500, count(6, 8)), (707, cents(0, 18)), (725, cents(0, 18)), (747, "39")]),
    end_of_transmission(1, 2, 7),
]

# 5498-ESA: two amounts; the client's combined filing plays no part.
FILE_TYPE["reporting-5498-esa"] = "V"
SCENARIOS["reporting-5498-esa"] = [
    row_t(1),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=[(26, "V "), (28, "12            ")]),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("ESA-7", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": 200000, "2": 35050}),
        (248, text("JOHN SMITH", 40)),
        (288, text("A MINOR", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("443081234", 9)),
        (500, "00000003"),
    ]),
    payer_end(4, 1, {"1": 200000, "2": 35050}),
    end_of_transmission(1, 1, 5),
]

# 5498-SA: five amounts and the kind of account, the MA MSA first in the record.
FILE_TYPE["reporting-5498-sa"] = "K"
SCENARIOS["reporting-5498-sa"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=[(26, "K "), (28, "12345         ")]),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"1": 100, "2": 200, "3": 300, "4": 400, "5": 500}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (548, "1"),
    ]),
    B([
        (2, "2010"), (7, "DOE "), (11, "1"), (12, "121234567"),
        (41, "OF1 "),
        *amounts(55, 12, {"5": 1000000}),
        (248, text("JANE DOE", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000004"),
        (547, "1"), (549, "1"),
    ]),
    payer_end(5, 2, {"1": 100, "2": 200, "3": 300, "4": 400, "5": 1000500}),
    end_of_transmission(1, 2, 6),
]


# 1099-A: type of return "4", amount codes 2 and 4; the liability indicator, the date of the
# lender's acquisition and the joined description in the type's own positions; no state or
# local tax.
OWN_B_FIELDS["4"] = {
    547: {1: "personal liability indicator"},
    548: {8: "date of lender's acquisition"},
    556: {39: "description of property"},
}
A_TYPE = [(26, "4 "), (28, "24            ")]
FILE_TYPE["reporting-1099a"] = "4"
SCENARIOS["reporting-1099a"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=A_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("LOAN-9", 20)), (41, "OF1 "),
        *amounts(55, 12, {"2": 12500050, "4": 9800000}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "1"), (548, "20100615"),
        (556, "123 MAIN ST AKRON OH SINGLE FAMILY HOME"),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"2": 99}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
        (548, "20101231"),
        (556, text("ABC", 39)),
    ]),
    payer_end(5, 2, {"2": 12500149, "4": 9800000}),
    end_of_transmission(1, 2, 6),
]


# 1099-C: type of return "5", amount codes 2, 3 and 7; the bankruptcy indicator, the date
# canceled, the joined debt description and the liability indicator in the type's own
# positions; no state or local tax.
OWN_B_FIELDS["5"] = {
    547: {1: "bankruptcy indicator"},
    548: {8: "date canceled"},
    556: {39: "debt description"},
    595: {1: "personal liability indicator"},
}
C_TYPE = [(26, "5 "), (28, "237           ")]
FILE_TYPE["reporting-1099c"] = "5"
SCENARIOS["reporting-1099c"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=C_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("DEBT-1", 20)), (41, "OF1 "),
        *amounts(55, 12, {"2": 500000, "3": 12525}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "1"), (548, "20101130"),
        (556, text("CREDIT CARD VISA ACCT 1234", 39)),
        (595, "1"),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"2": 60000, "7": 45075}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
        (548, "20100104"),
        (556, text("AUTO LOAN", 39)),
    ]),
    payer_end(5, 2, {"2": 560000, "3": 12525, "7": 45075}),
    end_of_transmission(1, 2, 6),
]


# 1099-R: a combined federal/state filer's two returns. The codes are filed in the order of the
# layout ("A7" as "7A", "4G" as "G4"), the percentage only from 1 to 99, amount A repeats box 1 of
# an IRA, and the taxes of both states and both localities are added; a K record for each state.
R_TYPE = [(26, "9 "), (28, "12345689A     ")]
R_SMITH = {"1": 100001, "2": 80000, "3": 5000, "4": 10000, "5": 2500, "6": 3000, "8": 4000,
           "9": 6000, "A": 100001}
R_ADAMS = {"1": 50000, "4": 1500}


def r_b(sequence, name, by_code, own):
    return B([
        (2, "2010"), (7, name[:4]), (11, "2"), (12, "111223333"), (41, "OF1 "),
        *amounts(55, 12, by_code),
        (248, text(name, 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)), (488, "OH"), (490, text("44308", 9)),
        (500, count(sequence, 8)),
        *own,
    ])


FILE_TYPE["reporting-every-r-box"] = "9"
SCENARIOS["reporting-every-r-box"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", coded=True, return_type=R_TYPE),
    r_b(3, "JOHN SMITH", R_SMITH,
        [(545, "7A"), (548, "1"), (549, "1"), (550, "25"), (552, "2008"),
         (723, cents(425, 12)), (735, cents(75, 12)), (747, "39")]),
    r_b(4, "ANN ADAMS", R_ADAMS,
        [(545, "G4"), (547, "1"), (723, cents(0, 12)), (735, cents(0, 12)), (747, "18")]),
    payer_end(5, 2, {code: R_SMITH.get(code, 0) + R_ADAMS.get(code, 0)
                     for code in {**R_SMITH, **R_ADAMS}}),
    K([(2, count(1, 8)), *amounts(16, 18, R_ADAMS), (500, count(6, 8)),
       (707, cents(0, 18)), (725, cents(0, 18)), (747, "18")]),
    K([(2, count(1, 8)), *amounts(16, 18, R_SMITH), (500, count(7, 8)),
       (707, cents(425, 18)), (725, cents(75, 18)), (747, "39")]),
    end_of_transmission(1, 2, 8),
]


OWN_B_FIELDS["S"] = {  # 1099-S
    547: {1: "property or services indicator"},
    548: {8: "date of closing"},
    556: {39: "address or legal description"},
    663: {60: "special data entries"},
    723: {12: "state income tax withheld"},
    735: {12: "local income tax withheld"},
}

S_TYPE = [(26, "S "), (28, "25            ")]

FILE_TYPE["reporting-s"] = "S"
SCENARIOS["reporting-s"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=S_TYPE),
    own_b(3, "JOHN SMITH", "SMIT", {"2": 25000000, "5": 123456},
          [(547, "1"), (548, "20100615"), (556, text("12 OAK AVE AKRON OH 44308 LOT 7", 39)),
           *OID_ZEROS],
          account="ESC-9"),
    own_b(4, "ANNE DUPONT", "DUPO", {"2": 9900000},
          [(548, "20100104"), (556, text("4 RUE DU LAC LYON", 39)), *OID_ZEROS],
          foreign_line="LYON 69001 FRANCE"),
    payer_end(5, 2, {"2": 34900000, "5": 123456}),
    end_of_transmission(1, 2, 6),
]


OWN_B_FIELDS["Q"] = {  # 1099-Q
    547: {1: "trustee-to-trustee transfer indicator"},
    548: {1: "type of tuition payment"},
    549: {1: "designated beneficiary indicator"},
    663: {60: "special data entries"},
}

Q_TYPE = [(26, "Q "), (28, "123           ")]

FILE_TYPE["reporting-q"] = "Q"
SCENARIOS["reporting-q"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=Q_TYPE),
    own_b(3, "JOHN SMITH", "SMIT", {"1": 500000, "2": -1234, "3": 501234},
          [(547, "1"), (548, "2"), (549, "1")], account="ESA-3"),
    own_b(4, "ANNE DUPONT", "DUPO", {"1": 10000}, [(548, "3")],
          foreign_line="LYON 69001 FRANCE"),
    payer_end(5, 2, {"1": 510000, "2": -1234, "3": 501234}),
    end_of_transmission(1, 2, 6),
]


OWN_B_FIELDS["7"] = {  # 1099-PATR
    544: {1: "second TIN notice"},
    663: {60: "special data entries"},
    723: {12: "state income tax withheld"},
    735: {12: "local income tax withheld"},
    747: {2: "combined federal/state code"},
}

PATR_TYPE = [(26, "7 "), (28, "123456789A    ")]
PATR_SMITH = {"1": 10000, "2": 20000, "3": 30000, "4": 4000, "5": 50000, "6": 600, "7": 700,
              "8": 800, "9": 900, "A": 1000}

FILE_TYPE["reporting-patr"] = "7"
SCENARIOS["reporting-patr"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", coded=True, return_type=PATR_TYPE),
    own_b(3, "JOHN SMITH", "SMIT", PATR_SMITH, [(544, "2"), *OID_ZEROS, (747, "18")],
          account="COOP-1"),
    own_b(4, "ANNE DUPONT", "DUPO", {"1": 2500}, [*OID_ZEROS, (747, "  ")],
          foreign_line="LYON 69001 FRANCE"),
    payer_end(5, 2, {**PATR_SMITH, "1": 12500}),
    K([(2, count(1, 8)), *amounts(16, 18, PATR_SMITH), (500, count(6, 8)),
       (707, cents(0, 18)), (725, cents(0, 18)), (747, "18")]),
    end_of_transmission(1, 2, 7),
]


# 1098: type of return "3", amount codes 1 to 5; boxes 1 to 4 under codes 1 to 4. The
# cooperative's apportioned taxes, amortization and capital fund are not filed, and a client
# that leaves the apartment off files the street alone.
FILE_TYPE["reporting-1098"] = "3"
T98_AMOUNTS = {"1": 500000, "2": 12345, "3": 2500, "4": 60000}
SCENARIOS["reporting-1098"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=[(26, "3 "), (28, "12345         ")]),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("LOAN-1", 20)), (41, "OF1 "),
        *amounts(55, 12, T98_AMOUNTS),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"1": 100}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
    ]),
    payer_end(5, 2, {"1": 500100, "2": 12345, "3": 2500, "4": 60000}),
    end_of_transmission(1, 2, 6),
]


# 1098-C: type of return "X", amount codes 4 and 6: box 4c and box 6b; the vehicle, its dates
# and the donee's marks in the type's own positions.
FILE_TYPE["reporting-1098c"] = "X"
SCENARIOS["reporting-1098c"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=[(26, "X "), (28, "46            ")]),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"), (41, "OF1 "),
        *amounts(55, 12, {"4": 150050, "6": 2500}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (546, "1"),
        (549, text("2004 FORD TAURUS", 39)),
        (588, text("1FAFP55U54G123456", 25)),
        (652, "20100315"),
        (660, "1"), (661, "1"),
        (723, "20100630"),
        (731, "RELIGIOUS SERVIC"),
    ]),
    B([
        (2, "2010"), (7, "DOE "), (11, "2"), (12, "111223333"), (41, "OF1 "),
        *amounts(55, 12, {}),
        (248, text("JANE DOE", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000004"),
        (547, "1"),
        (549, text("1999 HONDA CIVIC", 39)),
        (588, text("VIN-2", 25)),
        (613, text("ENGINE REBUILT BY STUDENTS", 39)),
        (652, "20100401"),
        (660, "2"), (662, "1"),
    ]),
    payer_end(5, 2, {"4": 150050, "6": 2500}),
    end_of_transmission(1, 2, 6),
]


# --- the 1098-E, 1098-T and W-2G payee records ---

OWN_B_FIELDS["2"] = {  # 1098-E
    547: {1: "origination fees and capitalized interest indicator"},
    663: {60: "special data entries"},
}
T98E_TYPE = [(26, "2 "), (28, "1             ")]

# Form1098EReportingTest: a domestic borrower with an account, an apartment and the box 2 mark,
# then a foreign borrower.
FILE_TYPE["reporting-1098e"] = "2"
SCENARIOS["reporting-1098e"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=T98E_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("LOAN-77", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": 123456}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE 4B", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "1"),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"1": 99}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
    ]),
    payer_end(5, 2, {"1": 123555}),
    end_of_transmission(1, 2, 6),
]

OWN_B_FIELDS["8"] = {  # 1098-T
    547: {1: "half-time student indicator"},
    548: {1: "graduate student indicator"},
    549: {1: "academic period indicator"},
    550: {1: "reporting method change indicator"},
    663: {60: "special data entries"},
}
T98T_TYPE = [(26, "8 "), (28, "123457        ")]

# Form1098EReportingTest, T98TReportingTest: a half-time student at an institution that changed
# its reporting method (payments, adjustments, scholarships, refunds), then a graduate student
# billed for a period of next year.
FILE_TYPE["reporting-1098t"] = "8"
SCENARIOS["reporting-1098t"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=T98T_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("STU-9", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": 500000, "3": 10001, "4": 20002, "5": 30003, "7": 40004}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "1"), (550, "1"),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"2": 123456}),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000004"),
        (548, "1"), (549, "1"),
    ]),
    payer_end(5, 2, {"1": 500000, "2": 123456, "3": 10001, "4": 20002, "5": 30003,
                     "7": 40004}),
    end_of_transmission(1, 2, 6),
]

OWN_B_FIELDS["W"] = {  # W-2G
    547: {1: "type of wager code"},
    548: {8: "date won"},
    556: {15: "transaction"},
    571: {5: "race"},
    576: {5: "cashier"},
    581: {5: "window"},
    586: {15: "first identification"},
    601: {15: "second identification"},
    663: {60: "special data entries"},
    723: {12: "state income tax withheld"},
    735: {12: "local income tax withheld"},
}
W2G_TYPE = [(26, "W "), (28, "127           ")]

# Form1098EReportingTest, W2gReportingTest: a lottery winner with every box filled, then a slots
# winner with only a second identification.
FILE_TYPE["reporting-w2g"] = "W"
SCENARIOS["reporting-w2g"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=W2G_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("DL 1234", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": 150000, "2": 37500, "7": 2500}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE 12B", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "4"), (548, "20100704"), (556, text("TRX-1", 15)), (571, "R7   "),
        (576, "C9   "), (581, "W2   "), (586, text("DL 1234", 15)),
        (601, text("PASSPORT", 15)), (663, text("NY", 60)),
        (723, cents(4275, 12)), (735, cents(0, 12)),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (21, text("ID-2", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": 120000}),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000004"),
        (547, "7"), (548, "20101231"),
        (601, text("ID-2", 15)),
        (723, cents(0, 12)), (735, cents(0, 12)),
    ]),
    payer_end(5, 2, {"1": 270000, "2": 37500, "7": 2500}),
    end_of_transmission(1, 2, 6),
]

# Form1099SaReportingTest: a domestic recipient of a normal HSA distribution, then a foreign
# beneficiary of an Archer MSA and a Medicare Advantage MSA after a death.
SA_TYPE = [(26, "M "), (28, "124           ")]
FILE_TYPE["reporting-1099sa"] = "M"
SCENARIOS["reporting-1099sa"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=SA_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("HSA-7", 20)), (41, "OF1 "),
        *amounts(55, 12, {"1": 1250075, "2": 1200}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (545, "1 "), (548, "1"),
        (723, cents(0, 12)), (735, cents(0, 12)),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"4": 500000}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
        (545, "4 "), (547, "1"), (549, "1"),
        (723, cents(0, 12)), (735, cents(0, 12)),
    ]),
    payer_end(5, 2, {"1": 1250075, "2": 1200, "4": 500000}),
    end_of_transmission(1, 2, 6),
]


# Form3921ReportingTest: a whole number of shares with both dates and two corporation lines,
# then a fraction of shares without an exercise date.
N_TYPE = [(26, "N "), (28, "34            ")]
FILE_TYPE["reporting-3921"] = "N"
SCENARIOS["reporting-3921"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=N_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("ISO-1", 20)), (41, "OF1 "),
        *amounts(55, 12, {"3": 1050, "4": 4275}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "20080301"), (555, "20100615"), (563, "00000100"),
        (575, text("ACME HOLDINGS INC  1 MAIN ST", 40)),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"3": 99, "4": 0}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
        (547, "20090101"), (563, "000012.5"),
    ]),
    payer_end(5, 2, {"3": 1149, "4": 4275}),
    end_of_transmission(1, 2, 6),
]

# Form3922ReportingTest: every box of one return with a fraction of shares, then a return with
# box 8 at zero and no dates but the grant date.
Z_TYPE = [(26, "Z "), (28, "3458          ")]
FILE_TYPE["reporting-3922"] = "Z"
SCENARIOS["reporting-3922"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=Z_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("ESPP-9", 20)), (41, "OF1 "),
        *amounts(55, 12, {"3": 2000, "4": 2500, "5": 1700, "8": 1600}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (547, "20100101"), (555, "20100630"), (563, "00150.25"), (571, "20100715"),
    ]),
    B([
        (2, "2010"), (7, "BROW"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"3": 1000, "4": 1100, "5": 850}),
        (248, text("BOB BROWN", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000004"),
        (547, "20100101"), (563, "00000010"),
    ]),
    payer_end(5, 2, {"3": 3000, "4": 3600, "5": 2550, "8": 1600}),
    end_of_transmission(1, 2, 6),
]



# 1099-CAP: type of return "P", amount code 2; the date of sale or exchange, the number of
# shares and the classes of stock in the type's own positions; no state or local tax.
OWN_B_FIELDS["P"] = {
    548: {8: "date of sale or exchange"},
    608: {8: "number of shares exchanged"},
    616: {10: "classes of stock exchanged"},
}
CAP_TYPE = [(26, "P "), (28, "2             ")]
FILE_TYPE["reporting-1099cap"] = "P"
SCENARIOS["reporting-1099cap"] = [
    row_t(2),
    client_a(2, "BRIGHT WIDGETS INC", "BRIG", return_type=CAP_TYPE),
    B([
        (2, "2010"), (7, "SMIT"), (11, "2"), (12, "111223333"),
        (21, text("CAP-3", 20)), (41, "OF1 "),
        *amounts(55, 12, {"2": 1234567}),
        (248, text("JOHN SMITH", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("AKRON", 40)),
        (488, "OH"),
        (490, text("44308", 9)),
        (500, "00000003"),
        (548, "20100930"),
        (608, count(1500, 8)),
        (616, text("COMMON A", 10)),
    ]),
    B([
        (2, "2010"), (7, "DUPO"), (11, "2"), (12, "111223333"),
        (41, "OF1 "),
        *amounts(55, 12, {"2": 1}),
        (247, "1"),
        (248, text("ANNE DUPONT", 40)),
        (368, text("12 OAK AVE", 40)),
        (448, text("LYON 69001 FRANCE", 51)),
        (500, "00000004"),
        (548, "20101001"),
        (608, count(0, 8)),
    ]),
    payer_end(5, 2, {"2": 1234568}),
    end_of_transmission(1, 2, 6),
]

def main():
    checking = sys.argv[1:] == ["--check"]
    differing = []
    for name, records in SCENARIOS.items():
        check_file(name, records)
    for name, content in golden_files().items():
        path = HERE / f"{name}.irstax"
        data = content.encode("ascii")
        if checking:
            if not path.exists() or path.read_bytes() != data:
                differing.append(path.name)
        else:
            path.write_bytes(data)
    if differing:
        print("differ from their composition:", ", ".join(differing))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
