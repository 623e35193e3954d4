#!/usr/bin/env python3
"""Write the invented sample index files ZOK1978 ... ZOK1999 into this folder.

Every article, author and call sign here is made up. The output is fixed by
a seed per year, so running the script again rewrites the same bytes.
Run it from anywhere: python3 make_samples.py
"""

import os
import random
import re

HERE = os.path.dirname(os.path.abspath(__file__))

# year -> number of lines; gaps between the years are deliberate
SIZES = {1978: 66, 1983: 96, 1987: 124, 1990: 138, 1993: 152, 1995: 166, 1999: 174}

# year -> how many references are filed under a second topic as well
REPEATS = {1978: 3, 1983: 4, 1987: 3, 1990: 4, 1993: 5, 1995: 4, 1999: 5}

# topics that only exist from a given year on
FIRST_YEAR = {28: 1987, 40: 1983,
              51: 1990, 52: 1990, 53: 1990, 54: 1991, 55: 1991, 56: 1991,
              57: 1992, 58: 1993, 59: 1993,
              60: 1995, 61: 1995, 62: 1995, 63: 1995}

# relative share of the lines beyond the first one of each topic
WEIGHTS = {1: 9, 7: 3, 10: 3, 12: 3, 19: 4, 21: 3, 22: 3, 23: 5, 24: 4,
           31: 3, 33: 3, 35: 3, 40: 4, 45: 3, 61: 4, 63: 4}

# topics found in every volume
STAPLES = (1, 19, 21, 23, 24, 35)

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN",
          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]

MIN_REF, MAX_REF = 40, 120

# An entry written "1983|TEXT" is only used in that year and later.
POOLS = {
    "hfband": ["160 METRE", "80 METRE", "40 METRE", "20 METRE", "15 METRE",
               "10 METRE", "1983|30 METRE", "1983|17 METRE", "1983|12 METRE"],
    "vhfband": ["6 METRE", "2 METRE", "220 MHZ", "70 CM", "1983|23 CM"],
    "band": ["80 METRE", "40 METRE", "20 METRE", "15 METRE", "10 METRE",
             "6 METRE", "2 METRE", "70 CM"],
    "mode": ["CW", "SSB", "RTTY", "AM", "FM", "1983|PACKET", "1983|AMTOR"],
    "digimode": ["RTTY", "1983|AMTOR", "1983|PACKET", "1990|PACTOR", "ASCII"],
    "n": ["2", "3", "4", "5", "6"],
    "watts": ["1", "2", "5", "10", "25", "50", "100"],
    "part": ["1", "2", "3"],
    "province": ["NOVA SCOTIA", "NEW BRUNSWICK", "QUEBEC", "ONTARIO", "MANITOBA",
                 "SASKATCHEWAN", "ALBERTA", "BRITISH COLUMBIA", "NEWFOUNDLAND",
                 "THE YUKON", "THE NORTHWEST TERRITORIES", "PRINCE EDWARD ISLAND"],
    "town": ["KINGSTON", "MONCTON", "THUNDER BAY", "RED DEER", "KAMLOOPS",
             "TRURO", "SUDBURY", "BRANDON", "MOOSE JAW", "NANAIMO", "GANDER",
             "SHERBROOKE", "PETERBOROUGH", "LETHBRIDGE", "YELLOWKNIFE"],
    "country": ["NORWAY", "JAPAN", "BRAZIL", "KENYA", "NEW ZEALAND", "ICELAND",
                "INDIA", "PORTUGAL", "ARGENTINA", "FINLAND", "THE PHILIPPINES"],
    "island": ["SABLE ISLAND", "ST PAUL ISLAND", "BAFFIN ISLAND", "CLIPPERTON",
               "BOUVET", "PITCAIRN", "THE AUSTRAL ISLANDS", "HEARD ISLAND"],
    "club": ["BAYSHORE AMATEUR RADIO CLUB", "NORTHERN LIGHTS RADIO SOCIETY",
             "VALLEY VHF GROUP", "LAKEHEAD AMATEUR RADIO CLUB",
             "PRAIRIE WIRELESS ASSOCIATION", "HARBOUR CITY HAMS",
             "MOUNTAIN REPEATER SOCIETY", "TRILLIUM DX ASSOCIATION",
             "RIDEAU RADIO CLUB", "FUNDY AMATEUR RADIO CLUB"],
    "contest": ["ZOK WINTER CW CONTEST", "ZOK FIELD DAY", "NORTHERN SSB SPRINT",
                "MAPLE LEAF QRP PARTY", "JUNE VHF QSO PARTY", "TRILLIUM CW SPRINT",
                "PRAIRIE SSB PARTY", "1983|ZOK RTTY ROUNDUP", "ATLANTIC 160 METRE TEST"],
    "brand": ["NORTHSTAR", "KESTREL", "BOREAL", "POLARIS", "TUNDRA", "ARCTURUS",
              "CARIBOU", "LYNX", "OSPREY"],
    "model": ["HF-200", "TX-7", "R-440", "FT-90", "KR-12", "MX-5", "QR-1",
              "DX-300", "VT-22"],
    "rig": ["HF TRANSCEIVER", "2 METRE HANDHELD", "QRP TRANSCEIVER KIT",
            "LINEAR AMPLIFIER", "ANTENNA TUNER", "SWR METER", "CW KEYER",
            "GENERAL COVERAGE RECEIVER", "VHF MOBILE RIG", "POWER SUPPLY",
            "1983|TNC FOR PACKET", "1983|SATELLITE TRANSCEIVER"],
    "book": ["THE ANTENNA NOTEBOOK", "PRACTICAL FILTER DESIGN", "QRP CLASSICS",
             "THE VHF MANUAL", "SOLID STATE DESIGN FOR THE HAM", "DX HUNTING",
             "RADIO THEORY MADE EASY", "THE CW OPERATOR", "1983|PACKET RADIO PRIMER",
             "THE SATELLITE HANDBOOK", "GROUNDING AND LIGHTNING"],
    "concept": ["OHMS LAW", "RESONANCE AND THE TUNED CIRCUIT", "DECIBELS",
                "IMPEDANCE MATCHING", "THE SUPERHETERODYNE RECEIVER",
                "CAPACITORS AND INDUCTORS", "PROPAGATION AND THE IONOSPHERE",
                "THE TRANSISTOR AS AN AMPLIFIER", "SIDEBANDS AND SSB",
                "HOW A DIPOLE ANTENNA WORKS", "THE LOW PASS FILTER",
                "STANDING WAVES AND SWR", "THE OSCILLATOR", "Q AND BANDWIDTH"],
    "event": ["THE SPRING FLOODS", "THE ICE STORM", "THE FOREST FIRES",
              "THE MARATHON", "THE TORNADO", "THE BLIZZARD", "THE CANOE RACE",
              "THE SEARCH AND RESCUE EXERCISE"],
    "ant": ["DIPOLE", "INVERTED VEE", "DELTA LOOP", "YAGI", "QUAD",
            "VERTICAL", "LONG WIRE", "WINDOM", "ZEPP", "SLOPER", "BEVERAGE"],
    "project": ["QRP TRANSMITTER", "CW KEYER", "NOISE BRIDGE", "AUDIO FILTER",
                "SWR BRIDGE", "PREAMPLIFIER", "DIP METER", "CRYSTAL CALIBRATOR",
                "POWER SUPPLY", "ANTENNA TUNER", "1983|PACKET MODEM",
                "RTTY DEMODULATOR"],
}

# Article titles per topic. Placeholders are names of POOLS; a second
# placeholder of the same pool ends in 2 and gets a different value.
TITLES = {
    1: ["A {hfband} DELTA LOOP ANTENNA FOR SMALL LOTS",
        "BUILDING A {hfband} INVERTED VEE DIPOLE",
        "A TRAP DIPOLE FOR {hfband} AND {hfband2}",
        "UNDERSTANDING SWR ON COAXIAL FEED LINES",
        "A {n} ELEMENT YAGI ANTENNA FOR {band}",
        "OPEN WIRE LINE AND THE BALANCED ANTENNA TUNER",
        "THE {hfband} VERTICAL ANTENNA AND ITS GROUND RADIALS",
        "A PORTABLE {hfband} ANTENNA FOR FIELD DAY",
        "CHOOSING COAX FOR {vhfband} ANTENNA FEED LINES",
        "A LOADED WHIP ANTENNA FOR {hfband} MOBILE",
        "A {n} ELEMENT QUAD ANTENNA FOR {hfband}: PART {part}",
        "HIDDEN ANTENNAS FOR APARTMENT DWELLERS",
        "A CURRENT BALUN FOR THE {hfband} DIPOLE",
        "MATCHING THE LONG WIRE ANTENNA WITH AN L NETWORK",
        "ANTENNA TOWERS AND ICE LOADING IN A CANADIAN WINTER",
        "A {hfband} BEVERAGE RECEIVING ANTENNA",
        "THE GAMMA MATCH MADE SIMPLE",
        "A COLLINEAR ANTENNA FOR {vhfband} FM",
        "MEASURING COAX LOSS AT {vhfband}",
        "A FAN DIPOLE FOR {hfband} AND {hfband2}",
        "THE SLOPING DIPOLE ANTENNA REVISITED",
        "A WINDOM ANTENNA FOR {hfband} THROUGH {hfband2}",
        "A VHF GROUND PLANE ANTENNA FROM SCRAP ALUMINUM",
        "A FOLDED DIPOLE FOR {hfband} CW AND SSB",
        "ANTENNA PATTERNS OVER REAL GROUND: WHAT THE TEXTBOOKS LEAVE OUT",
        "A RECEIVING LOOP ANTENNA FOR 160 METRE DX",
        "THE EXTENDED DOUBLE ZEPP ANTENNA FOR {hfband}: DESIGN, CONSTRUCTION AND TUNING",
        "1983|A UHF YAGI ANTENNA FOR 70 CM SATELLITE WORK"],
    2: ["BASIC AMATEUR RADIO: {concept}",
        "A BEGINNER'S LOOK AT {concept}",
        "BACK TO BASICS: {concept}",
        "WHAT EVERY NEW HAM SHOULD KNOW ABOUT {concept}"],
    3: ["CANADIAN NEWSFRONTS: NEWS FROM {province}",
        "DOC PROPOSES NEW RULES FOR {band} OPERATION",
        "CANADIAN NEWSFRONTS: RECIPROCAL LICENSING TALKS",
        "NEW CALL SIGN BLOCKS ISSUED IN {province}",
        "CANADIAN NEWSFRONTS: {mode} PRIVILEGES ON {hfband}",
        "AMATEURS IN {province} MEET WITH DOC OFFICIALS"],
    4: ["{contest} RESULTS",
        "RULES FOR THE {contest}",
        "{contest}: SOAPBOX AND SCORES",
        "HOW TO SCORE BIG IN THE {contest}",
        "A MULTI OPERATOR EFFORT IN THE {contest}",
        "{hfband} {mode} OPERATING AWARDS PROGRAM"],
    5: ["EDITORIAL: THE FUTURE OF THE {hfband} BAND",
        "EDITORIAL: WHY WE STILL NEED CW",
        "EDITORIAL: GROWING OUR MEMBERSHIP",
        "EDITORIAL: VOLUNTEERS KEEP US ON THE AIR",
        "EDITORIAL: SPECTRUM IS NOT FREE",
        "EDITORIAL: A WORD TO THE NEWCOMER",
        "EDITORIAL: THE NEXT TWENTY YEARS",
        "EDITORIAL: THE CASE FOR SELF REGULATION"],
    6: ["HAPPENINGS: BOARD MEETS IN {town}",
        "HAPPENINGS: NEW SECTION MANAGER FOR {province}",
        "HAPPENINGS: ZOK HEADQUARTERS STATION ON {hfband}",
        "HAPPENINGS: MEMBERSHIP PASSES NEW MILESTONE",
        "HAPPENINGS: HAMFEST SEASON IN {province}",
        "HAPPENINGS: LICENSING EXAM DATES FOR {town}"],
    7: ["HINTS AND KINKS: A QUICK COAX CONNECTOR TIP",
        "HINTS AND KINKS: CURING RF IN THE SHACK",
        "HINTS AND KINKS: A SIMPLE CW SIDETONE OSCILLATOR",
        "HINTS AND KINKS: KEEPING ANTENNA ROPE FROM FRAYING",
        "HINTS AND KINKS: TAMING A NOISY SSB MICROPHONE",
        "HINTS AND KINKS: AN IN LINE FUSE FOR MOBILE RIGS",
        "HINTS AND KINKS: A DIPOLE CENTRE INSULATOR FROM PVC PIPE",
        "HINTS AND KINKS: WEATHERPROOFING ANTENNA CONNECTORS",
        "HINTS AND KINKS: A KNOB FROM A BOTTLE CAP",
        "HINTS AND KINKS: QUIETING A NOISY POWER SUPPLY",
        "HINTS AND KINKS: A {vhfband} ANTENNA FROM A TV ROD",
        "HINTS AND KINKS: A CHEAP QRP DUMMY LOAD",
        "HINTS AND KINKS: TUNING A {hfband} FILTER WITHOUT A SCOPE"],
    8: ["INTERNATIONAL NEWS: {country} AMATEURS GAIN {hfband} ACCESS",
        "INTERNATIONAL NEWS: LICENSING CHANGES IN {country}",
        "INTERNATIONAL NEWS: A VISIT WITH HAMS IN {country}",
        "INTERNATIONAL NEWS: {country} HOSTS REGIONAL CONFERENCE",
        "INTERNATIONAL NEWS: NEW {vhfband} BEACON IN {country}"],
    9: ["AN IAMBIC CW KEYER WITH MEMORY",
        "A SEQUENCER FOR {vhfband} PREAMPLIFIER SWITCHING",
        "A SOLID STATE T/R SWITCH FOR QRP RIGS",
        "REMOTE CONTROL OF AN ANTENNA SWITCH",
        "A CW KEYER WITH ADJUSTABLE WEIGHTING",
        "A VOX CIRCUIT FOR SSB TRANSMITTERS",
        "KEYING WAVEFORMS AND CW CLICKS",
        "A ROTATOR CONTROL BOX YOU CAN BUILD",
        "1983|A MICROPROCESSOR CONTROLLED CW KEYER",
        "A SEMI BREAK IN CIRCUIT FOR {hfband} CW"],
    10: ["A NOISE BRIDGE FOR ANTENNA MEASUREMENTS",
         "BUILD A SOLID STATE DIP METER",
         "AN RF WATTMETER FOR QRP POWER LEVELS",
         "CALIBRATING YOUR FREQUENCY COUNTER",
         "AN SWR BRIDGE FOR {vhfband}",
         "A TWO TONE OSCILLATOR FOR SSB TESTING",
         "MEASURING FILTER RESPONSE WITH A SWEEP GENERATOR",
         "A CRYSTAL CALIBRATOR FOR THE {hfband} RECEIVER",
         "USING THE OSCILLOSCOPE IN THE HAM SHACK",
         "A FIELD STRENGTH METER FOR ANTENNA TESTS",
         "A RETURN LOSS BRIDGE FOR {vhfband}",
         "TESTING RECEIVER SENSITIVITY AT HOME"],
    11: ["AMATEUR RADIO IN THE HIGH ARCTIC",
         "A LIGHTHOUSE KEEPER AND HIS {hfband} STATION",
         "FIFTY YEARS OF HAM RADIO IN {town}",
         "THE HAM SHACK IN A CANOE",
         "MEMORIES OF SPARK AND EARLY WIRELESS",
         "RADIO AMATEURS AND THE WEATHER WATCH",
         "A FAMILY OF HAMS IN {town}",
         "HOW I GOT STARTED IN AMATEUR RADIO",
         "A HAM AT SEA: OPERATING MARITIME MOBILE"],
    12: ["LIGHTNING PROTECTION FOR THE HAM STATION",
         "TOROIDAL CORES DEMYSTIFIED",
         "GROUNDING THE STATION FOR SAFETY",
         "HEAT SINKS FOR SOLID STATE AMPLIFIERS",
         "A LOOK AT CRYSTAL FILTER DESIGN",
         "CURING TELEVISION INTERFERENCE",
         "WINDING YOUR OWN COILS",
         "POWER SUPPLY REGULATION EXPLAINED",
         "SURFACE MOUNTED PARTS FOR THE HOME BUILDER",
         "RESTORING AN OLD TUBE RECEIVER"],
    13: ["NEW BOOKS: {book}",
         "NEW BOOKS: {book} AND {book2}",
         "NEW BOOKS: A SECOND EDITION OF {book}"],
    14: ["NEW PRODUCTS: THE {brand} {model} {rig}",
         "NEW PRODUCTS: A {rig} FROM {brand}",
         "NEW PRODUCTS: {brand} ANNOUNCES A NEW {rig}"],
    15: ["GOOD CW OPERATING HABITS",
         "PHONETICS ON SSB: DOING IT RIGHT",
         "NET CONTROL PROCEDURES FOR TRAFFIC NETS",
         "WORKING THE DX PILEUP ON {hfband}",
         "ZERO BEATING AND CALLING CQ ON CW",
         "BAND PLANS AND WHY THEY MATTER ON {hfband}",
         "OPERATING {mode} ON {hfband}: A PRIMER",
         "THE GENTLE ART OF THE QSL CARD",
         "QRP OPERATING: MAKING THE MOST OF FIVE WATTS",
         "VHF FM OPERATING PRACTICES FOR THE NEW HAM",
         "CW TRAFFIC HANDLING FOR BEGINNERS"],
    16: ["SLOW SCAN TELEVISION FOR BEGINNERS",
         "A FACSIMILE RECEIVER FOR WEATHER SATELLITE PICTURES",
         "AMATEUR FAST SCAN TV ON 70 CM",
         "A SLOW SCAN TV CONVERTER YOU CAN BUILD",
         "RECEIVING WEATHER SATELLITE PICTURES ON {vhfband}",
         "1983|SLOW SCAN TV WITH A HOME COMPUTER"],
    17: ["PRODUCT REVIEW: THE {brand} {model} {rig}",
         "PRODUCT REVIEW: {brand} {rig}",
         "PRODUCT REVIEW: A LOOK AT THE {brand} {model}"],
    18: ["EMERGENCY COMMUNICATIONS DURING {event}",
         "AMATEURS ASSIST AT {event} IN {town}",
         "PUBLIC SERVICE: {vhfband} FM NETS DURING {event}",
         "ORGANIZING AN EMERGENCY NET IN {town}",
         "PUBLIC SERVICE: HAMS HELP AT {event}"],
    19: ["A DIRECT CONVERSION RECEIVER FOR {hfband}",
         "A CRYSTAL FILTER FOR CW RECEPTION",
         "IMPROVING RECEIVER SELECTIVITY WITH AN AUDIO FILTER",
         "A LOW NOISE PREAMPLIFIER FOR {vhfband}",
         "A REGENERATIVE RECEIVER FOR {hfband}",
         "A CONVERTER FOR {vhfband} RECEPTION",
         "NOISE BLANKERS: HOW THEY WORK",
         "A SUPERHET RECEIVER FOR {hfband} AND {hfband2}",
         "AN ACTIVE ANTENNA FOR SHORTWAVE LISTENING",
         "AGC CIRCUITS FOR SSB RECEIVERS",
         "A NOTCH FILTER FOR THE {hfband} RECEIVER",
         "A VHF CONVERTER FOR 2 METRE WITH A CRYSTAL FILTER",
         "A PRODUCT DETECTOR FOR CW AND SSB RECEPTION",
         "A SIMPLE RTTY RECEIVING CONVERTER",
         "BUILDING A HIGH PERFORMANCE {hfband} RECEIVER FOR CW: FRONT END, MIXER AND IF FILTER"],
    20: ["WASHINGTON MAILBOX: {hfband} PHONE SUBBAND CHANGES",
         "WASHINGTON MAILBOX: NEW RULES FOR {vhfband} REPEATERS",
         "REGULATIONS: THIRD PARTY TRAFFIC AGREEMENTS",
         "REGULATIONS: POWER LIMITS ON {hfband}",
         "WASHINGTON MAILBOX: QUESTIONS ON {mode} IDENTIFICATION",
         "REGULATIONS: OPERATING ACROSS THE BORDER"],
    21: ["WORKING THE OSCAR {n} SATELLITE",
         "SATELLITE TRACKING WITH A PAPER CHART",
         "A SATELLITE ANTENNA FOR 2 METRE AND 70 CM",
         "DOPPLER SHIFT AND THE AMATEUR SATELLITE",
         "A PREAMPLIFIER FOR SATELLITE WORK ON {vhfband}",
         "SATELLITES: THE NEXT OSCAR LAUNCH",
         "1983|SATELLITE TRACKING BY HOME COMPUTER",
         "1990|PACKET RADIO VIA THE AMATEUR SATELLITE",
         "MODE B SATELLITE OPERATION FOR BEGINNERS",
         "SATELLITES: SSB AND CW THROUGH THE LINEAR TRANSPONDER",
         "A SATELLITE GROUND STATION ON A BUDGET",
         "1990|SATELLITES: THE UHF DOWNLINK AND HOW TO HEAR IT"],
    22: ["THE THEORY OF THE BALANCED MIXER",
         "PHASE LOCKED LOOPS EXPLAINED",
         "THE ACTIVE FILTER: THEORY AND PRACTICE",
         "THE CLASS C AMPLIFIER: HOW IT WORKS",
         "UNDERSTANDING THE SMITH CHART",
         "NOISE FIGURE AND RECEIVER SENSITIVITY",
         "HOW A CRYSTAL OSCILLATOR WORKS",
         "THE PHASING METHOD OF SSB GENERATION",
         "TRANSMISSION LINE THEORY FOR THE HAM",
         "FEEDBACK AND STABILITY IN RF AMPLIFIERS",
         "1987|DIGITAL SIGNAL PROCESSING FOR THE HAM"],
    23: ["A {watts} WATT {hfband} CW TRANSMITTER",
         "A LINEAR AMPLIFIER FOR {hfband}",
         "A QRP SSB TRANSMITTER FOR {hfband}",
         "A VFO FOR THE {hfband} TRANSMITTER",
         "A SIMPLE {hfband} QRP TRANSMITTER",
         "A SOLID STATE AMPLIFIER FOR {hfband}",
         "A {watts} WATT AMPLIFIER FOR {vhfband}",
         "AN SSB EXCITER FOR {hfband}",
         "A TWO TUBE TRANSMITTER FOR {hfband} AND {hfband2}",
         "A LOW PASS FILTER FOR YOUR TRANSMITTER",
         "A CRYSTAL CONTROLLED {hfband} CW TRANSMITTER",
         "A QRP CW TRANSCEIVER FOR {hfband} WITH FULL BREAK IN",
         "A UHF POWER AMPLIFIER FOR 70 CM",
         "A TRANSMITTER FOR {vhfband} CW AND FM",
         "A GROUNDED GRID LINEAR AMPLIFIER FOR {hfband} AND {hfband2} USING A PAIR OF TRANSMITTING TUBES"],
    24: ["THE NEW FRONTIER: {vhfband} PROPAGATION THIS SUMMER",
         "THE NEW FRONTIER: METEOR SCATTER ON {vhfband}",
         "THE NEW FRONTIER: MOONBOUNCE FOR THE SMALL STATION",
         "A TRANSVERTER FOR {vhfband}",
         "THE NEW FRONTIER: UHF BEACONS IN {province}",
         "A {n} ELEMENT YAGI FOR {vhfband} SSB",
         "THE NEW FRONTIER: TROPO DUCTING ON {vhfband}",
         "MICROWAVES FOR THE BEGINNER: 10 GHZ",
         "THE NEW FRONTIER: {vhfband} AURORA OPENINGS",
         "A POWER AMPLIFIER FOR {vhfband}",
         "THE NEW FRONTIER: VHF CONTEST ROVERS IN {province}",
         "THE NEW FRONTIER: CW ON VHF AND WHY IT STILL WORKS",
         "A VHF SSB TRANSVERTER FOR THE {hfband} TRANSCEIVER",
         "THE NEW FRONTIER: UHF AND MICROWAVE RECORDS FROM {province}"],
    25: ["WARC 79 AND THE AMATEUR BANDS",
         "WHAT WARC WILL MEAN FOR {hfband}",
         "WORLD ADMINISTRATIVE RADIO CONFERENCE: A REPORT",
         "WARC PREPARATIONS: THE AMATEUR POSITION",
         "NEW BANDS AFTER WARC",
        "1987|THE NEXT WARC: WHAT IS AT STAKE FOR AMATEURS"],
    26: ["CLUB SPECTRUM: NEWS FROM THE {club}",
         "CLUB CORNER: THE {club} BUILDS A REPEATER",
         "CLUB SPECTRUM: {club} FIELD DAY REPORT",
         "CLUB CORNER: RUNNING A CLUB LICENCE CLASS"],
    27: ["A COMPUTER LOGGING PROGRAM FOR CONTESTS",
         "CW DECODING WITH A HOME COMPUTER",
         "RTTY ON THE PERSONAL COMPUTER",
         "COMPUTERS: ANTENNA DESIGN BY PROGRAM",
         "A MICROCOMPUTER CONTROLLED ROTATOR",
         "COMPUTERS: RF NOISE FROM THE HOME COMPUTER",
         "1983|A PACKET TERMINAL PROGRAM",
         "COMPUTERS: SENDING CW FROM THE KEYBOARD",
         "COMPUTERS: A BEAM HEADING PROGRAM"],
    28: ["ON LINE: BULLETIN BOARDS FOR HAMS",
         "ON LINE: DOWNLOADING THE KEPLERIAN ELEMENTS",
         "ON LINE: PACKET GATEWAYS AND TELEPHONE BBS",
         "ON LINE: CALL SIGN DATABASES",
         "ON LINE: A GUIDE TO HAM FILE LIBRARIES"],
    29: ["FEEDBACK: CORRECTION TO THE {hfband} TRANSMITTER ARTICLE",
         "FEEDBACK: PARTS LIST ERROR IN THE {project}",
         "FEEDBACK: REVISED SCHEMATIC FOR THE {project}",
         "FEEDBACK: DIMENSIONS OF THE {vhfband} YAGI ANTENNA"],
    30: ["FM/RPT: A NEW REPEATER FOR {town}",
         "FM/RPT: REPEATER AUTOPATCH ETIQUETTE",
         "FM/RPT: LINKED REPEATERS ACROSS {province}",
         "FM/RPT: A CONTROLLER FOR THE {vhfband} REPEATER",
         "FM/RPT: TONE ACCESS EXPLAINED",
         "FM/RPT: {vhfband} SIMPLEX FREQUENCIES"],
    31: ["HOW'S DX: THE DXPEDITION TO {island}",
         "HOW'S DX: {hfband} OPENINGS TO ASIA",
         "HOW'S DX: QSL MANAGERS AND BUREAUS",
         "HOW'S DX: WORKING {island} ON {hfband}",
         "HOW'S DX: THE SUNSPOT CYCLE AND {hfband}",
         "HOW'S DX: {mode} DX FROM {country}"],
    32: ["IARU NEWS: REGION 2 MEETING REPORT",
         "IARU NEWS: DEFENDING THE {hfband} BAND",
         "IARU NEWS: MONITORING SYSTEM REPORT",
         "IARU NEWS: NEW MEMBER SOCIETY IN {country}"],
    33: ["NOVICE NOTES: YOUR FIRST {hfband} DIPOLE ANTENNA",
         "NOVICE NOTES: SETTING UP THE STATION",
         "NOVICE NOTES: LEARNING THE CODE",
         "NOVICE NOTES: A SIMPLE ANTENNA TUNER",
         "NOVICE NOTES: MAKING YOUR FIRST CW CONTACT",
         "NOVICE NOTES: WHAT IS SWR",
         "NOVICE NOTES: A QRP TRANSMITTER KIT",
         "NOVICE NOTES: READING A SCHEMATIC"],
    34: ["ANNUAL GENERAL MEETING MINUTES",
         "TREASURER'S REPORT FOR THE YEAR",
         "PRESIDENT'S REPORT TO THE MEMBERS",
         "BY LAW AMENDMENTS PROPOSED",
         "DIRECTORS FOR THE COMING YEAR"],
    35: ["SPECIALIZED COMMUNICATIONS: {digimode} FOR BEGINNERS",
         "A TERMINAL UNIT FOR {digimode}",
         "SPECIALIZED COMMUNICATIONS: SPREAD SPECTRUM",
         "SPECIALIZED COMMUNICATIONS: METEOR SCATTER",
         "{digimode} ON {hfband}: GETTING STARTED",
         "SPECIALIZED COMMUNICATIONS: {digimode} MAILBOXES",
         "RTTY TUNING INDICATORS COMPARED",
         "SPECIALIZED COMMUNICATIONS: RTTY ON VHF FM",
         "A CW READER FOR THE RTTY TERMINAL"],
    36: ["TECHNICAL CORRESPONDENCE: MORE ON THE {ant} ANTENNA",
         "TECHNICAL CORRESPONDENCE: SWR AND FEED LINE LOSS",
         "TECHNICAL CORRESPONDENCE: THE {project} REVISITED",
         "TECHNICAL CORRESPONDENCE: AMPLIFIER NEUTRALIZATION"],
    37: ["YL VIEWS AND NEWS: THE YL NET ON {hfband}",
         "YL VIEWS AND NEWS: MEET THE YLS OF {province}",
         "YL VIEWS AND NEWS: A YL DXPEDITION",
         "YL VIEWS AND NEWS: AWARDS FOR YL OPERATORS"],
    38: ["AT THE FOUNDATION: SCHOLARSHIP WINNERS ANNOUNCED",
         "AT THE FOUNDATION: GRANTS FOR CLUB PROJECTS",
         "AT THE FOUNDATION: DONORS FOR THE YEAR",
         "AT THE FOUNDATION: A BEQUEST TO THE FOUNDATION"],
    39: ["MOVED AND SECONDED: BOARD ACTIONS IN {town}",
         "MOVED AND SECONDED: THE BUDGET FOR NEXT YEAR",
         "MOVED AND SECONDED: NEW COMMITTEES FORMED",
         "MOVED AND SECONDED: MOTIONS OF THE EXECUTIVE"],
    40: ["PACKET RADIO: SETTING UP A TNC",
         "PACKET RADIO: A BULLETIN BOARD FOR {town}",
         "PACKET RADIO: DIGIPEATERS AND NODES",
         "PACKET RADIO: {hfband} PACKET FORWARDING",
         "PACKET RADIO: A MODEM FOR {vhfband}",
         "PACKET RADIO: KEEPING THE CHANNEL CLEAR",
         "1990|PACKET RADIO: TCP/IP OVER RADIO",
         "PACKET RADIO: A NETWORK ACROSS {province}"],
    41: ["MINI DIRECTORY: {hfband} NETS",
         "MINI DIRECTORY: REPEATERS IN {province}",
         "MINI DIRECTORY: QSL BUREAUS",
         "MINI DIRECTORY: CLUB CONTACTS IN {province}"],
    42: ["EXPLORING HAM RADIO: THE FIRST ANTENNA",
         "EXPLORING HAM RADIO: WHAT IS {mode}",
         "EXPLORING HAM RADIO: CHOOSING A RIG",
         "EXPLORING HAM RADIO: {hfband} AT NIGHT",
         "EXPLORING HAM RADIO: THE LOGBOOK"],
    43: ["MAKING WAVES: THOUGHTS ON {mode} AND THE NEWCOMER",
         "MAKING WAVES: WHERE HAVE ALL THE BUILDERS GONE",
         "MAKING WAVES: {hfband} CROWDING",
         "MAKING WAVES: A HOBBY OR A SERVICE"],
    44: ["ZOK PROFILES: A VISIT WITH THE {club}",
         "ZOK PROFILES: A DXER FROM {town}",
         "ZOK PROFILES: A BUILDER FROM {town}",
         "ZOK PROFILES: SIXTY YEARS ON THE AIR IN {province}"],
    45: ["UNDER CONSTRUCTION: A {project}",
         "UNDER CONSTRUCTION: A {hfband} VERTICAL ANTENNA",
         "UNDER CONSTRUCTION: A {project} FOR {hfband}",
         "UNDER CONSTRUCTION: A BENCH {project}"],
    46: ["AFFILIATED CLUBS IN ACTION: THE {club}",
         "AFFILIATED CLUBS IN ACTION: FIELD DAY IN {town}",
         "AFFILIATED CLUBS IN ACTION: A HAMFEST IN {town}"],
    47: ["BEGINNERS BENCH: SOLDERING TECHNIQUE",
         "BEGINNERS BENCH: A {project}",
         "BEGINNERS BENCH: READING RESISTOR CODES",
         "BEGINNERS BENCH: A SIMPLE {hfband} DIPOLE",
         "BEGINNERS BENCH: THE MULTIMETER"],
    48: ["IN TRAINING: {concept}",
         "IN TRAINING: CODE PRACTICE METHODS",
         "IN TRAINING: REGULATIONS FOR THE EXAM",
         "IN TRAINING: ANTENNA QUESTIONS ON THE EXAM"],
    49: ["FIRST STEPS IN RADIO: {concept}",
         "FIRST STEPS IN RADIO: A CRYSTAL SET",
         "FIRST STEPS IN RADIO: A ONE TRANSISTOR AMPLIFIER"],
    50: ["CIRCUIT BOARD PATTERN FOR THE {project}",
         "ETCHING PATTERNS: THE {project}",
         "CIRCUIT BOARD PATTERNS FOR THE {hfband} {project}"],
    51: ["INFORMATION: THE ZOK TECHNICAL INFORMATION SERVICE",
         "INFORMATION: HOW TO ORDER BACK ISSUES",
         "INFORMATION: LICENCE RENEWAL ADDRESSES",
         "INFORMATION: {hfband} BAND PLAN"],
    52: ["OP-ED: THE CODE REQUIREMENT DEBATE",
         "OP-ED: {mode} AND THE CROWDED BANDS",
         "OP-ED: WHO SPEAKS FOR THE AMATEUR",
         "OP-ED: THE COST OF AMATEUR RADIO"],
    53: ["STRAYS: A {vhfband} ANTENNA ON A FLAGPOLE",
         "STRAYS: A RECORD {hfband} QRP CONTACT",
         "STRAYS: THE OLDEST HAM IN {province}",
         "STRAYS: A SATELLITE CONTACT FROM A SCHOOL"],
    54: ["CORRESPONDENCE: ON THE {hfband} BAND PLAN",
         "CORRESPONDENCE: IN DEFENCE OF CW",
         "CORRESPONDENCE: PACKET AND THE REPEATERS",
         "CORRESPONDENCE: ANTENNA RESTRICTIONS IN {town}"],
    55: ["LAB NOTES: MEASURING {vhfband} FILTER LOSS",
         "LAB NOTES: THE AMPLIFIER THAT OSCILLATED",
         "LAB NOTES: TESTING A DIPOLE ANTENNA BALUN",
         "LAB NOTES: QRP RIG SENSITIVITY TESTS"],
    56: ["ELECTIONS: CANDIDATES FOR DIRECTOR",
         "ELECTIONS: RESULTS OF THE BALLOT",
         "ELECTIONS: NOMINATIONS OPEN FOR {province}"],
    57: ["EXAM INFO: NEW QUESTION BANK RELEASED",
         "EXAM INFO: EXAM SESSIONS IN {town}",
         "EXAM INFO: THE ADVANCED QUALIFICATION",
         "EXAM INFO: CODE TESTS AT 5 AND 12 WPM"],
    58: ["AMATEUR RADIO WORLD: {country}",
         "AMATEUR RADIO WORLD: HAMS IN {country} ON {hfband}",
         "AMATEUR RADIO WORLD: SATELLITE STATIONS IN {country}"],
    59: ["NEW HAM HORIZONS: YOUR FIRST {vhfband} RIG",
         "NEW HAM COMPANION: {concept}",
         "NEW HAM HORIZONS: GETTING ON {hfband} CW",
         "NEW HAM COMPANION: A SIMPLE ANTENNA FOR {vhfband}"],
    60: ["EXPLORING RF: {concept}",
         "EXPLORING RF: THE {ant} ANTENNA",
         "EXPLORING RF: MIXERS AND FILTERS",
         "EXPLORING RF: THE RF AMPLIFIER"],
    61: ["A {hfband} QRP TRANSCEIVER YOU CAN BUILD",
         "A {n} BAND VERTICAL ANTENNA",
         "A DSP AUDIO FILTER PROJECT",
         "A {vhfband} AMPLIFIER FOR HANDHELD RIGS",
         "A PACKET MODEM PROJECT FOR {vhfband}",
         "AN AUTOMATIC ANTENNA TUNER",
         "A {hfband} SSB TRANSCEIVER: PART {part}",
         "A SOLAR CHARGER FOR QRP FIELD OPERATION"],
    62: ["GENERAL INTEREST: HAMS AND THE SPACE SHUTTLE",
         "GENERAL INTEREST: RADIO IN THE SCHOOLS",
         "GENERAL INTEREST: A HISTORY OF THE {club}",
         "GENERAL INTEREST: SATELLITE CONTACTS FROM {town}",
         "GENERAL INTEREST: A MUSEUM OF WIRELESS IN {town}"],
    63: ["HIGH DYNAMIC RANGE RECEIVER DESIGN",
         "A LOOK AT DSP FILTER ALGORITHMS",
         "DIRECT DIGITAL SYNTHESIS FOR THE HAM",
         "MODELLING THE {ant} ANTENNA BY COMPUTER",
         "LOW NOISE AMPLIFIER DESIGN FOR {vhfband}",
         "PHASE NOISE IN SYNTHESIZED TRANSCEIVERS",
         "THE SWITCHING AMPLIFIER FOR {hfband}",
         "SOFTWARE FOR {digimode} ON {hfband}"],
}

# plausible second filings: (topic of the article, other topic it is also under)
CROSS = [(1, 45), (1, 33), (1, 47), (21, 24), (23, 45), (19, 47), (9, 45),
         (10, 12), (24, 30), (16, 35), (40, 35), (27, 40), (22, 36),
         (19, 61), (23, 61), (1, 61), (22, 63), (10, 55), (12, 55)]

PREFIXES = ["VE1", "VE2", "VE3", "VE3", "VE3", "VE3", "VE4", "VE5", "VE6",
            "VE6", "VE7", "VE7", "VE8", "VO1", "VO2", "VY1"]
LATE_PREFIXES = ["VA3", "VA3", "VA7", "VA6"]  # new prefixes in the 1990s
INITIALS = "ABCDEGHJKLMNPRSTW"
SURNAMES = ["MARTIN", "TREMBLAY", "MACDONALD", "WILSON", "CAMPBELL", "GAGNON",
            "ANDERSON", "FRASER", "MORRISON", "KOWALSKI", "CHEN", "DUBOIS",
            "SINGH", "OLSEN", "BOUCHARD", "MACLEOD", "PETERSEN", "HARRIS"]


def usable(entry, year):
    """The text of a pool entry, or None when it belongs to a later year."""
    if "|" in entry:
        first, text = entry.split("|", 1)
        return text if year >= int(first) else None
    return entry


def choices_for(entries, year):
    return [t for t in (usable(e, year) for e in entries) if t is not None]


class Filler(dict):
    """Fills a title's placeholders; NAME2 differs from NAME."""

    def __init__(self, rng, year):
        super().__init__()
        self.rng, self.year = rng, year

    def __missing__(self, key):
        base = key[:-1] if key.endswith("2") else key
        options = choices_for(POOLS[base], self.year)
        if base != key:
            options = [o for o in options if o != self[base]]
        self[key] = self.rng.choice(options)
        return self[key]


def call_sign(rng, year):
    prefixes = PREFIXES + (LATE_PREFIXES if year >= 1990 else [])
    letters = rng.choice([2, 3, 3, 3])
    return rng.choice(prefixes) + "".join(
        rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(letters))


def author_pool(rng, year, count):
    authors = []
    for _ in range(count):
        call = call_sign(rng, year)
        style = rng.random()
        if style < 0.15:
            call = "%s. %s %s" % (rng.choice(INITIALS), rng.choice(SURNAMES), call)
        elif style < 0.22:
            call = "%s. %s" % (rng.choice(INITIALS), rng.choice(SURNAMES))
        authors.append(call)
    return authors


def issue(rng):
    month = rng.randrange(12)
    page = rng.randrange(8, 90)
    if rng.random() < 0.35:
        return month, page, "%s PP.%d-%d" % (MONTHS[month], page, page + rng.randrange(2, 7))
    return month, page, "%s P.%d" % (MONTHS[month], page)


def available(topic, year):
    return year >= FIRST_YEAR.get(topic, 0)


def topic_counts(rng, year, lines):
    """How many lines each topic gets: most topics once, the rest by weight."""
    topics = [t for t in range(1, 64) if available(t, year)]
    chosen = [t for t in topics if t > 50 or t in STAPLES or rng.random() < 0.85]
    counts = {t: 1 for t in chosen}
    counts[1] = 4 + lines // 25  # antennas fill every volume
    weights = [WEIGHTS.get(t, 1) for t in chosen]
    for t in rng.choices(chosen, weights, k=lines - sum(counts.values())):
        counts[t] += 1
    return counts


def clashes(ref, refs):
    """A new reference must neither hold nor be held by an earlier one."""
    return any(ref in r or r in ref for r in refs)


# "A" becomes "AN" before a vowel sound
AN_BEFORE = re.compile(r"\bA (?=[AEI]|O(?!NE\b)|8|11\b|18\b|"
                       r"(?:SWR|SSB|RF|RTTY|FM|AM|AMTOR|HF)\b)")


class Titles(set):
    """Titles of one volume, with the templates they came from."""

    def __init__(self):
        super().__init__()
        self.used = set()


def make_title(rng, year, template):
    return AN_BEFORE.sub("AN ", template.format_map(Filler(rng, year)))


def make_reference(rng, year, topic, authors, titles, refs):
    templates = choices_for(TITLES[topic], year)
    for _ in range(500):
        # a template not yet used in this volume keeps the titles varied
        fresh = [t for t in templates if t not in titles.used]
        template = rng.choice(fresh or templates)
        title = make_title(rng, year, template)
        if title in titles:
            continue
        month, page, where = issue(rng)
        ref = "%s - %s - %s" % (title, rng.choice(authors), where)
        if MIN_REF <= len(ref) <= MAX_REF and not clashes(ref, refs):
            titles.add(title)
            titles.used.add(template)
            refs.add(ref)
            return month, page, ref
    raise SystemExit("topic %02d ran out of titles for %d" % (topic, year))


def year_lines(year):
    rng = random.Random(year * 7919)
    repeats = REPEATS[year]
    counts = topic_counts(rng, year, SIZES[year] - repeats)
    authors = author_pool(rng, year, SIZES[year] // 2)
    titles, refs, entries = Titles(), set(), []
    for topic in sorted(counts):
        for _ in range(counts[topic]):
            month, page, ref = make_reference(rng, year, topic, authors, titles, refs)
            entries.append((topic, month, page, ref))
    pairs = [(a, b) for a, b in CROSS
             if a in counts and available(b, year)]
    repeated = set()
    for a, b in rng.sample(pairs, repeats):
        # each repeated reference stands under exactly two topics
        month, page, ref = rng.choice([e[1:] for e in entries
                                       if e[0] == a and e[3] not in repeated])
        repeated.add(ref)
        entries.append((b, month, page, ref))
    entries.sort()
    return ["%02d %s" % (topic, ref) for topic, _, _, ref in entries]


def main():
    for year in SIZES:
        data = "".join(line + "\r\n" for line in year_lines(year))
        with open(os.path.join(HERE, "ZOK%d" % year), "wb") as f:
            f.write(data.encode("ascii"))


if __name__ == "__main__":
    main()
