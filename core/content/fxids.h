// The numeric vocabularies of the (id, value) effect attribute lists. There
// are three, and the same number means different things in each: unit
// attributes (unit types, items, weapons, armours and a unit's own slots),
// land attributes (nation keys and magic site effects) and spell attributes.
// Code names an attribute only through these constants; the content files
// name it by the lower-case word in the third column.
//
// The fourth column says what a value names, so that the content loader can
// accept a row name in its place: a number, a unit type, a weapon, a magic
// site, a spell, or a nation (stored as nation number + 100, so that 0 still
// means absent).
#pragma once

enum fxvalkind { FXV_NUM, FXV_MON, FXV_WPN, FXV_SITE, FXV_SPELL, FXV_NATION };

// Unit attributes. A value of 0 counts as absent.
#define SOV3_UNITFX(X) \
    X(UFX_FIREBOOST, 10, "fireboost", FXV_NUM) /* path level bonus, paths 0..7 */ \
    X(UFX_AIRBOOST, 11, "airboost", FXV_NUM) \
    X(UFX_WATERBOOST, 12, "waterboost", FXV_NUM) \
    X(UFX_EARTHBOOST, 13, "earthboost", FXV_NUM) \
    X(UFX_ASTRALBOOST, 14, "astralboost", FXV_NUM) \
    X(UFX_DEATHBOOST, 15, "deathboost", FXV_NUM) \
    X(UFX_NATUREBOOST, 16, "natureboost", FXV_NUM) \
    X(UFX_BLOODBOOST, 17, "bloodboost", FXV_NUM) \
    X(UFX_HOLYBOOST, 18, "holyboost", FXV_NUM) /* "priest bonus" */ \
    X(UFX_PATH9BOOST, 19, "path9boost", FXV_NUM) \
    X(UFX_ELEMENTALBOOST, 20, "elementalboost", FXV_NUM) /* fire, air, water, earth */ \
    X(UFX_SORCERYBOOST, 21, "sorceryboost", FXV_NUM) /* astral, death, nature, blood */ \
    X(UFX_MAGICBOOST, 22, "magicboost", FXV_NUM) /* every path but holy */ \
    X(UFX_FIREGEMS, 30, "firegems", FXV_NUM) /* gems made each turn, paths 0..7 */ \
    X(UFX_AIRGEMS, 31, "airgems", FXV_NUM) \
    X(UFX_WATERGEMS, 32, "watergems", FXV_NUM) \
    X(UFX_EARTHGEMS, 33, "earthgems", FXV_NUM) \
    X(UFX_ASTRALGEMS, 34, "astralgems", FXV_NUM) \
    X(UFX_DEATHGEMS, 35, "deathgems", FXV_NUM) \
    X(UFX_NATUREGEMS, 36, "naturegems", FXV_NUM) \
    X(UFX_BLOODSLAVES, 37, "bloodslaves", FXV_NUM) \
    X(UFX_CASTRITUAL, 100, "castritual", FXV_SPELL) /* casts that ritual each turn */ \
    X(UFX_VINESUMMON, 101, "vinesummon", FXV_NUM) /* extra vine beings when summoned */ \
    X(UFX_LICTORSUMMON, 102, "lictorsummon", FXV_NUM) \
    X(UFX_STANDARD, 103, "standard", FXV_NUM) \
    X(UFX_PETRIFY, 104, "petrification", FXV_NUM) \
    X(UFX_AWE, 105, "awe", FXV_NUM) \
    X(UFX_POISONCLOUD, 106, "poisoncloud", FXV_NUM) \
    X(UFX_SOVSUMMON, 107, "sovsummon", FXV_MON) /* units under its own Sovrant */ \
    X(UFX_STEALTH, 108, "stealthy", FXV_NUM) \
    X(UFX_SNEAKCAP, 109, "sneakcap", FXV_NUM) \
    X(UFX_SWIMMING, 110, "swimming", FXV_NUM) /* may swim, may stay at sea */ \
    X(UFX_WATERBREATHING, 111, "waterbreathing", FXV_NUM) /* capacity in size points */ \
    X(UFX_SAILING, 112, "sailing", FXV_NUM) \
    X(UFX_FLIGHT, 113, "flight", FXV_NUM) /* flight capacity */ \
    X(UFX_XPGAIN, 114, "xpgain", FXV_NUM) \
    X(UFX_DEATHSAVE, 115, "deathsave", FXV_NUM) /* the item saves its bearer once */ \
    X(UFX_DOUSE, 116, "douse", FXV_NUM) \
    X(UFX_REINVIGORATION, 117, "reinvigoration", FXV_NUM) \
    X(UFX_FORGEBONUS, 118, "forgebonus", FXV_NUM) \
    X(UFX_FIREASTRALBOOST, 119, "fireastralboost", FXV_NUM) /* items only */ \
    X(UFX_RESEARCHBONUS, 121, "researchbonus", FXV_NUM) \
    X(UFX_SUPPLYBONUS, 122, "supplybonus", FXV_NUM) \
    X(UFX_LYCANTHROPY, 123, "lycanthropy", FXV_NUM) \
    X(UFX_PLAGUECARRIER, 124, "plaguecarrier", FXV_NUM) \
    X(UFX_SIEGEBONUS, 125, "siegebonus", FXV_NUM) \
    X(UFX_EYELOSS, 126, "eyeloss", FXV_NUM) \
    X(UFX_HORRORMARK, 127, "horrormark", FXV_NUM) \
    X(UFX_ENTANGLE, 128, "entangle", FXV_NUM) \
    X(UFX_LEAVESEA, 129, "leavesea", FXV_NUM) /* an aquatic type may go on land */ \
    X(UFX_LANDCARRY, 130, "landcarry", FXV_NUM) /* carries aquatic units on land */ \
    X(UFX_PILLAGEBONUS, 131, "pillagebonus", FXV_NUM) \
    X(UFX_ALCHEMY, 132, "alchemy", FXV_NUM) \
    X(UFX_AUTOSPELLREPEAT, 133, "autospellrepeat", FXV_NUM) \
    X(UFX_DEATHGEMONKILL, 134, "deathgemonkill", FXV_NUM) \
    X(UFX_ITEMBLAST, 135, "itemblast", FXV_NUM) \
    X(UFX_HEALARMY, 136, "healarmy", FXV_NUM) \
    X(UFX_SENDHORROR, 137, "sendhorror", FXV_MON) \
    X(UFX_PATHBOOST, 138, "pathboost", FXV_NUM) /* items only: +1 in the path given */ \
    X(UFX_SUMMON1, 139, "summon1", FXV_MON) /* one unit each turn */ \
    X(UFX_SUMMON5, 143, "summon5", FXV_MON) /* five units each turn */ \
    X(UFX_COLDSUMMON, 146, "coldsummon", FXV_MON) /* one unit in cold provinces */ \
    X(UFX_ATTBONUS, 150, "attbonus", FXV_NUM) \
    X(UFX_STRBONUS, 151, "strbonus", FXV_NUM) \
    X(UFX_BODYGUARD, 152, "bodyguard", FXV_NUM) \
    X(UFX_CONSTRUCTSUMMON, 154, "constructsummon", FXV_NUM) \
    X(UFX_LAMP, 155, "lamp", FXV_NUM) /* the item a summoned Djinn takes back */ \
    X(UFX_SOVCANDLES, 156, "sovcandles", FXV_NUM) \
    X(UFX_LEADERSHIP, 157, "leadership", FXV_NUM) \
    X(UFX_MAGICLEADERSHIP, 158, "magicleadership", FXV_NUM) \
    X(UFX_UNDEADLEADERSHIP, 159, "undeadleadership", FXV_NUM) \
    X(UFX_MRBONUS, 160, "mrbonus", FXV_NUM) \
    X(UFX_PENETRATION, 161, "penetration", FXV_NUM) \
    X(UFX_ANIMALAWE, 162, "animalawe", FXV_NUM) \
    X(UFX_FIRESHIELD, 163, "fireshield", FXV_NUM) \
    X(UFX_ALLIES1, 164, "allies1", FXV_MON) /* calls allies of that type */ \
    X(UFX_ALLIES2, 165, "allies2", FXV_MON) \
    X(UFX_ALLIES3, 166, "allies3", FXV_MON) \
    X(UFX_ALLIES4, 167, "allies4", FXV_MON) \
    X(UFX_ALLIES5, 168, "allies5", FXV_MON) \
    X(UFX_LAMIASUMMON, 169, "lamiasummon", FXV_NUM) \
    X(UFX_PATROLBONUS, 170, "patrolbonus", FXV_NUM) \
    X(UFX_BLIND, 171, "blind", FXV_NUM) \
    X(UFX_DISEASECLOUD, 172, "diseasecloud", FXV_NUM) \
    X(UFX_ORDERSUMMON, 173, "ordersummon", FXV_MON) \
    X(UFX_STORMBONUS, 174, "stormbonus", FXV_NUM) \
    X(UFX_STORMIMMUNE, 175, "stormimmune", FXV_NUM) \
    X(UFX_COLDPOWER, 176, "coldpower", FXV_NUM) /* stronger as the land grows cold */ \
    X(UFX_HEATPOWER, 177, "heatpower", FXV_NUM) /* stronger as the land grows hot */ \
    X(UFX_EYES, 178, "eyes", FXV_NUM) /* eyes beyond two */ \
    X(UFX_NOMAGIC, 180, "nomagic", FXV_NUM) \
    X(UFX_PRECBONUS, 181, "precbonus", FXV_NUM) \
    X(UFX_ITEMSLOTS, 182, "itemslots", FXV_NUM) \
    X(UFX_FEAR, 183, "fear", FXV_NUM) \
    X(UFX_LOWERSOV, 184, "lowersov", FXV_NUM) \
    X(UFX_BORNAFFLICTED, 185, "bornafflicted", FXV_NUM) \
    X(UFX_PARALYZED, 186, "paralyzed", FXV_NUM) \
    X(UFX_PATHSCALE, 187, "pathscale", FXV_NUM) \
    X(UFX_POISONARMOR, 188, "poisonarmor", FXV_NUM) \
    X(UFX_REGENERATION, 189, "regeneration", FXV_NUM) \
    X(UFX_BERSERK, 190, "berserk", FXV_NUM) \
    X(UFX_ICEPROT, 191, "iceprot", FXV_NUM) \
    X(UFX_SHAPECHANGE, 193, "shapechange", FXV_MON) \
    X(UFX_SECONDSHAPE, 194, "secondshape", FXV_MON) \
    X(UFX_FIRSTSHAPE, 195, "firstshape", FXV_MON) \
    X(UFX_SECONDTMPSHAPE, 196, "secondtmpshape", FXV_MON) \
    X(UFX_CAPTURESLAVES, 197, "captureslaves", FXV_MON) \
    X(UFX_FIRERES, 198, "fireres", FXV_NUM) \
    X(UFX_SHOCKRES, 199, "shockres", FXV_NUM) \
    X(UFX_POISONRES, 200, "poisonres", FXV_NUM) \
    X(UFX_COLDRES, 201, "coldres", FXV_NUM) \
    X(UFX_BLOODVENGEANCE, 202, "bloodvengeance", FXV_NUM) \
    X(UFX_STRIKEBACK, 203, "strikeback", FXV_NUM) /* strikes back when killed */ \
    X(UFX_DEATHBLAST, 204, "deathblast", FXV_NUM) \
    X(UFX_VOIDCONTACT, 205, "voidcontact", FXV_NUM) \
    X(UFX_SUMMONINGSKILL, 206, "summoningskill", FXV_NUM) \
    X(UFX_AIRSHIELD, 208, "airshield", FXV_NUM) \
    X(UFX_AUTOSPELL, 209, "autospell", FXV_SPELL) \
    X(UFX_SEDUCECAPITAL, 210, "seducecapital", FXV_NUM) /* seduction that flies home */ \
    X(UFX_INQUISITOR, 211, "inquisitor", FXV_NUM) \
    X(UFX_HEALER, 212, "healer", FXV_NUM) \
    X(UFX_ASSASSIN, 213, "assassin", FXV_NUM) \
    X(UFX_SPY, 214, "spy", FXV_NUM) \
    X(UFX_CASTLEDEF, 215, "castledef", FXV_NUM) \
    X(UFX_SACRIFICE, 216, "sacrifice", FXV_NUM) \
    X(UFX_AMBIDEXTROUS, 217, "ambidextrous", FXV_NUM) \
    X(UFX_SEDUCEMOD, 218, "seducemod", FXV_NUM) \
    X(UFX_CHANCESUMMON, 219, "chancesummon", FXV_MON) \
    X(UFX_CHILL, 220, "chill", FXV_NUM) \
    X(UFX_SEAREGEN, 221, "searegen", FXV_NUM) \
    X(UFX_BANEFIRESHIELD, 222, "banefireshield", FXV_NUM) \
    X(UFX_UNREST, 223, "unrest", FXV_NUM) /* tenths of unrest a turn */ \
    X(UFX_CORRUPTION, 224, "corruption", FXV_NUM) \
    X(UFX_CURSEOWN, 225, "curseown", FXV_NUM) \
    X(UFX_INBORNAFF, 226, "inbornaff", FXV_NUM) \
    X(UFX_ITEMSET, 227, "itemset", FXV_NUM) \
    X(UFX_EVENTAURA, 228, "eventaura", FXV_NUM) \
    X(UFX_RAISESCALE, 229, "raisescale", FXV_NUM) \
    X(UFX_LOWERSCALE, 230, "lowerscale", FXV_NUM) \
    X(UFX_SPRINGPOWER, 231, "springpower", FXV_NUM) \
    X(UFX_SUMMERPOWER, 232, "summerpower", FXV_NUM) \
    X(UFX_AUTUMNPOWER, 233, "autumnpower", FXV_NUM) \
    X(UFX_WINTERPOWER, 234, "winterpower", FXV_NUM) \
    X(UFX_LUCKCHARM, 235, "luckcharm", FXV_NUM) /* averts bad events */ \
    X(UFX_CORPSEEATER, 236, "corpseeater", FXV_NUM) \
    X(UFX_CORPSEHP, 237, "corpsehp", FXV_NUM) \
    X(UFX_CORPSESEATEN, 238, "corpseseaten", FXV_NUM) \
    X(UFX_HASPRIZE, 239, "hasprize", FXV_NUM) \
    X(UFX_BLESSFLIGHT, 240, "blessflight", FXV_NUM) \
    X(UFX_SOVSUMMONHALF, 241, "sovsummonhalf", FXV_MON) \
    X(UFX_STARTSOV, 242, "startsov", FXV_NUM) \
    X(UFX_PATHCOST, 243, "pathcost", FXV_NUM) \
    X(UFX_BLINDONHIT, 244, "blindonhit", FXV_NUM) \
    X(UFX_LANDSHAPE, 245, "landshape", FXV_MON) \
    X(UFX_SEASHAPE, 246, "seashape", FXV_MON) \
    X(UFX_LURE, 247, "lure", FXV_NUM) \
    X(UFX_MINRESEARCH, 248, "minresearch", FXV_NUM) \
    X(UFX_CLOCKWORKSUMMON, 249, "clockworksummon", FXV_NUM) \
    X(UFX_ENCFATIGUE, 250, "encfatigue", FXV_NUM) \
    X(UFX_NAMETYPE, 251, "nametype", FXV_NUM) \
    X(UFX_HOMEREGEN, 253, "homeregen", FXV_NUM) \
    X(UFX_FORBIDFLAGS, 254, "forbidflags", FXV_NUM) \
    X(UFX_CURSEDLUCK, 255, "cursedluck", FXV_NUM) \
    X(UFX_POLYMORPH, 257, "polymorph", FXV_MON) \
    X(UFX_RESTRICTEDGOD, 258, "restrictedgod", FXV_NATION) \
    X(UFX_GODNOTFOR, 259, "godnotfor", FXV_NATION) \
    X(UFX_TRULYETHEREAL, 260, "trulyethereal", FXV_NUM) \
    X(UFX_HORRORMARKED, 261, "horrormarked", FXV_NUM) \
    X(UFX_HORRORCHANCE, 262, "horrorchance", FXV_NUM) \
    X(UFX_FEEBLEMIND, 263, "feeblemind", FXV_NUM) \
    X(UFX_VANISHES, 264, "vanishes", FXV_NUM) \
    X(UFX_RESSIZE, 265, "ressize", FXV_NUM) \
    X(UFX_POLEARM, 266, "polearm", FXV_NUM) /* a pole weapon; no rule reads it */ \
    X(UFX_SHIELDWALL, 269, "shieldwall", FXV_NUM) /* a shield; no rule reads it */ \
    X(UFX_DRAGONMASTER, 270, "dragonmaster", FXV_NUM) \
    X(UFX_AFFLICTONHIT, 271, "afflictonhit", FXV_NUM) \
    X(UFX_PRODRESEARCH, 272, "prodresearch", FXV_NUM) \
    X(UFX_MAGICRESEARCH, 273, "magicresearch", FXV_NUM) \
    X(UFX_FADES, 274, "fades", FXV_NUM) \
    X(UFX_UNIQUE, 275, "unique", FXV_NUM) \
    X(UFX_VOIDBEING, 277, "voidbeing", FXV_NUM) \
    X(UFX_NOSEA, 279, "nosea", FXV_NUM) \
    X(UFX_NOSOUL, 280, "nosoul", FXV_NUM) \
    X(UFX_DARKVISION, 281, "darkvision", FXV_NUM) \
    X(UFX_MAXAGE, 284, "maxage", FXV_NUM) \
    X(UFX_STARTAGE, 285, "startage", FXV_NUM) \
    X(UFX_OLDER, 286, "older", FXV_NUM) \
    X(UFX_KILLPOP, 288, "killpop", FXV_NUM) \
    X(UFX_HORRORSEED, 289, "horrorseed", FXV_NUM) \
    X(UFX_FEVERGEMS, 290, "fevergems", FXV_NUM) \
    X(UFX_GIANTSTRENGTH, 291, "giantstrength", FXV_NUM) \
    X(UFX_NODISCOUNT, 292, "nodiscount", FXV_NUM) \
    X(UFX_DARKPOWER, 293, "darkpower", FXV_NUM) \
    X(UFX_PHANTASM, 294, "phantasm", FXV_NUM) \
    X(UFX_DISBELIEF, 295, "disbelief", FXV_NUM) \
    X(UFX_DEATHBURST, 297, "deathburst", FXV_NUM) \
    X(UFX_SEDUCTION, 298, "seduction", FXV_NUM) \
    X(UFX_ENTANGLED, 299, "entangled", FXV_NUM) \
    X(UFX_LANDREINVIG, 300, "landreinvig", FXV_NUM) \
    X(UFX_DEATHPOWER, 301, "deathpower", FXV_NUM) \
    X(UFX_BATTLEMARK, 302, "battlemark", FXV_NUM) \
    X(UFX_FASTAGEING, 303, "fastageing", FXV_NUM) \
    X(UFX_REINCARNATION, 304, "reincarnation", FXV_NUM) \
    X(UFX_STUNAURA, 306, "stunaura", FXV_NUM) \
    X(UFX_SUPPLYSIZE, 307, "supplysize", FXV_NUM) \
    X(UFX_MORALEBONUS, 308, "moralebonus", FXV_NUM) \
    X(UFX_INSANE, 309, "insane", FXV_NUM) \
    X(UFX_ACTEDINSANE, 310, "actedinsane", FXV_NUM) \
    X(UFX_TIMELOSS, 311, "timeloss", FXV_NUM) \
    X(UFX_MADNESS, 312, "madness", FXV_NUM) \
    X(UFX_INFERNORETURN, 313, "infernoreturn", FXV_NUM) \
    X(UFX_COCYTOSRETURN, 314, "cocytosreturn", FXV_NUM) \
    X(UFX_FOREIGNMADNESS, 315, "foreignmadness", FXV_NUM) \
    X(UFX_HEATAURA, 316, "heataura", FXV_NUM) \
    X(UFX_AGEDIE, 317, "agedie", FXV_NUM)

// Land attributes: nation keys and magic site effect kinds share them. A
// land's value is the sum over its found sites plus its Sovrant owner's key.
#define SOV3_LANDFX(X) \
    X(LFX_FIREGEMS, 1, "firegems", FXV_NUM) /* gems each turn, paths 0..7 */ \
    X(LFX_AIRGEMS, 2, "airgems", FXV_NUM) \
    X(LFX_WATERGEMS, 3, "watergems", FXV_NUM) \
    X(LFX_EARTHGEMS, 4, "earthgems", FXV_NUM) \
    X(LFX_ASTRALGEMS, 5, "astralgems", FXV_NUM) \
    X(LFX_DEATHGEMS, 6, "deathgems", FXV_NUM) \
    X(LFX_NATUREGEMS, 7, "naturegems", FXV_NUM) \
    X(LFX_BLOODSLAVES, 8, "bloodslaves", FXV_NUM) \
    X(LFX_RECUNIT, 11, "recunit", FXV_MON) /* recruitable where the site is found */ \
    X(LFX_RECCOM, 12, "reccom", FXV_MON) \
    X(LFX_GOLD, 13, "gold", FXV_NUM) \
    X(LFX_RES, 14, "res", FXV_NUM) \
    X(LFX_LAB, 15, "lab", FXV_NUM) \
    X(LFX_TEMPLE, 16, "temple", FXV_NUM) \
    X(LFX_FORT, 17, "fort", FXV_NUM) \
    X(LFX_ENTERSUMMON, 18, "entersummon", FXV_MON) \
    X(LFX_UNREST, 19, "unrest", FXV_NUM) \
    X(LFX_SUPPLY, 20, "supply", FXV_NUM) \
    X(LFX_DISEASE, 21, "disease", FXV_NUM) \
    X(LFX_TRAINING, 22, "training", FXV_NUM) \
    X(LFX_HORRORMARK, 24, "horrormark", FXV_NUM) \
    X(LFX_HOMEMON, 29, "homemon", FXV_MON) /* recruitable in the capital only */ \
    X(LFX_HOMECOM, 30, "homecom", FXV_MON) \
    X(LFX_GOODSCALE, 31, "goodscale", FXV_NUM) \
    X(LFX_BADSCALE, 32, "badscale", FXV_NUM) \
    X(LFX_DEATHS, 35, "deaths", FXV_NUM) \
    X(LFX_DEADRISE, 36, "deadrise", FXV_NUM) \
    X(LFX_INQUISITION, 41, "inquisition", FXV_NUM) \
    X(LFX_SUPPRESSFOREIGN, 42, "suppressforeign", FXV_NUM) \
    X(LFX_MAXHP, 43, "maxhp", FXV_NUM) \
    X(LFX_PREACH, 45, "preach", FXV_NUM) \
    X(LFX_HEATPULL, 46, "heatpull", FXV_NUM) /* pulls foreign neighbours' heat scale up to v (cold) */ \
    X(LFX_COLDPULL, 47, "coldpull", FXV_NUM) /* pulls it down to -v (heat) */ \
    X(LFX_ORDERPULL, 48, "orderpull", FXV_NUM) /* pulls order up to v (turmoil) */ \
    X(LFX_PRODPULL, 49, "prodpull", FXV_NUM) /* pulls productivity up to v (sloth) */ \
    X(LFX_GROWTHPULL, 50, "growthpull", FXV_NUM) /* pulls growth up to v (death) */ \
    X(LFX_STARTSITE, 52, "startsite", FXV_SITE) \
    X(LFX_HOLYSWIM, 54, "holyswim", FXV_NUM) \
    X(LFX_VOIDGATE, 57, "voidgate", FXV_NUM) \
    X(LFX_SPECIALFORTS, 58, "specialforts", FXV_NUM) \
    X(LFX_INCOME, 59, "income", FXV_NUM) \
    X(LFX_CONJBONUS, 60, "conjbonus", FXV_NUM) /* research schools 0..6 */ \
    X(LFX_ALTBONUS, 61, "altbonus", FXV_NUM) \
    X(LFX_EVOCBONUS, 62, "evocbonus", FXV_NUM) \
    X(LFX_CONSTBONUS, 63, "constbonus", FXV_NUM) \
    X(LFX_ENCHBONUS, 64, "enchbonus", FXV_NUM) \
    X(LFX_THAUBONUS, 65, "thaubonus", FXV_NUM) \
    X(LFX_BLOODBONUS, 66, "bloodbonus", FXV_NUM) \
    X(LFX_KILLUNDEAD, 67, "killundead", FXV_NUM) \
    X(LFX_KILLDEMONS, 68, "killdemons", FXV_NUM) \
    X(LFX_CARRION, 69, "carrion", FXV_NUM) \
    X(LFX_HEALING, 70, "healing", FXV_NUM) \
    X(LFX_CURSING, 71, "cursing", FXV_NUM) \
    X(LFX_SCRY, 72, "scry", FXV_NUM) \
    X(LFX_IDEALCOLD, 73, "idealcold", FXV_NUM) \
    X(LFX_DEFCOM1, 74, "defcom1", FXV_MON) \
    X(LFX_DEFCOM2, 75, "defcom2", FXV_MON) \
    X(LFX_DEFUNIT1, 76, "defunit1", FXV_MON) \
    X(LFX_DEFUNIT1B, 77, "defunit1b", FXV_MON) \
    X(LFX_DEFUNIT2, 78, "defunit2", FXV_MON) \
    X(LFX_DEFUNIT2B, 79, "defunit2b", FXV_MON) \
    X(LFX_DEFMULT1, 80, "defmult1", FXV_NUM) \
    X(LFX_DEFMULT1B, 81, "defmult1b", FXV_NUM) \
    X(LFX_DEFMULT2, 82, "defmult2", FXV_NUM) \
    X(LFX_DEFMULT2B, 83, "defmult2b", FXV_NUM) \
    X(LFX_DEFUNIT3, 84, "defunit3", FXV_MON) \
    X(LFX_DEFMULT3, 85, "defmult3", FXV_NUM) \
    X(LFX_DEFUNIT4, 86, "defunit4", FXV_MON) \
    X(LFX_DEFMULT4, 87, "defmult4", FXV_NUM) \
    X(LFX_STARTCOM, 90, "startcom", FXV_MON) \
    X(LFX_STARTUNITTYPE1, 91, "startunittype1", FXV_MON) \
    X(LFX_STARTUNITNBRS1, 92, "startunitnbrs1", FXV_NUM) \
    X(LFX_STARTUNITTYPE2, 93, "startunittype2", FXV_MON) \
    X(LFX_STARTUNITNBRS2, 94, "startunitnbrs2", FXV_NUM) \
    X(LFX_STARTSCOUT, 95, "startscout", FXV_MON) \
    X(LFX_STARTSITEBONUS, 100, "startsitebonus", FXV_SITE) \
    X(LFX_FLOORORDER, 110, "floororder", FXV_NUM) /* god scale k raised to at least */ \
    X(LFX_FLOORPROD, 111, "floorprod", FXV_NUM) \
    X(LFX_FLOORHEAT, 112, "floorheat", FXV_NUM) \
    X(LFX_FLOORGROWTH, 113, "floorgrowth", FXV_NUM) \
    X(LFX_FLOORLUCK, 114, "floorluck", FXV_NUM) \
    X(LFX_FLOORMAGIC, 115, "floormagic", FXV_NUM) \
    X(LFX_CEILORDER, 116, "ceilorder", FXV_NUM) /* god scale k lowered to at most minus */ \
    X(LFX_CEILPROD, 117, "ceilprod", FXV_NUM) \
    X(LFX_CEILHEAT, 118, "ceilheat", FXV_NUM) \
    X(LFX_CEILGROWTH, 119, "ceilgrowth", FXV_NUM) \
    X(LFX_CEILLUCK, 120, "ceilluck", FXV_NUM) \
    X(LFX_CEILMAGIC, 121, "ceilmagic", FXV_NUM) \
    X(LFX_HOLYREANIMATE, 122, "holyreanimate", FXV_NUM) \
    X(LFX_CALLSPIRITS, 123, "callspirits", FXV_NUM) \
    X(LFX_REANIMATION, 124, "reanimation", FXV_NUM) \
    X(LFX_TOMBWYRMS, 125, "tombwyrms", FXV_NUM) \
    X(LFX_REANIMHORSES, 126, "reanimhorses", FXV_NUM) \
    X(LFX_REANIMLICTORS, 127, "reanimlictors", FXV_NUM) \
    X(LFX_CONSCRIPTION, 130, "conscription", FXV_NUM) \
    X(LFX_DYINGSOV, 131, "dyingsov", FXV_NUM) \
    X(LFX_SACRIFICESOV, 132, "sacrificesov", FXV_NUM) \
    X(LFX_TEMPLECOST, 133, "templecost", FXV_NUM) \
    X(LFX_LABCOST, 134, "labcost", FXV_NUM) \
    X(LFX_CASTLEPROD, 136, "castleprod", FXV_NUM) \
    X(LFX_PRIESTSCRY, 137, "priestscry", FXV_NUM) \
    X(LFX_TEMPLEPIC, 138, "templepic", FXV_NUM) \
    X(LFX_HERO1, 139, "hero1", FXV_MON) \
    X(LFX_HERO2, 140, "hero2", FXV_MON) \
    X(LFX_HERO3, 141, "hero3", FXV_MON) \
    X(LFX_HERO4, 142, "hero4", FXV_MON) \
    X(LFX_HERO5, 143, "hero5", FXV_MON) \
    X(LFX_MULTIHERO1, 144, "multihero1", FXV_MON) \
    X(LFX_MULTIHERO2, 145, "multihero2", FXV_MON) \
    X(LFX_DEFAULTFORT, 147, "defaultfort", FXV_NUM) \
    X(LFX_MOUNTAINFORT, 148, "mountainfort", FXV_NUM) \
    X(LFX_FORESTFORT, 149, "forestfort", FXV_NUM) \
    X(LFX_SWAMPFORT, 150, "swampfort", FXV_NUM) \
    X(LFX_UWFORT, 151, "uwfort", FXV_NUM) \
    X(LFX_DEEPFORT, 152, "deepfort", FXV_NUM) \
    X(LFX_CAVEFORT, 153, "cavefort", FXV_NUM) \
    X(LFX_FARMFORT, 154, "farmfort", FXV_NUM) \
    X(LFX_STARTFORT, 155, "startfort", FXV_NUM) \
    X(LFX_NOHOLYBOOK, 156, "noholybook", FXV_NUM) \
    X(LFX_HYBRIDS, 157, "hybrids", FXV_NUM) \
    X(LFX_COASTCOM1, 158, "coastcom1", FXV_MON) /* extra recruits by terrain */ \
    X(LFX_COASTCOM2, 159, "coastcom2", FXV_MON) \
    X(LFX_COASTUNIT1, 160, "coastunit1", FXV_MON) \
    X(LFX_COASTUNIT2, 161, "coastunit2", FXV_MON) \
    X(LFX_LANDCOM1, 162, "landcom1", FXV_MON) \
    X(LFX_LANDCOM2, 163, "landcom2", FXV_MON) \
    X(LFX_LANDUNIT1, 164, "landunit1", FXV_MON) \
    X(LFX_LANDUNIT2, 165, "landunit2", FXV_MON) \
    X(LFX_UWNATION, 166, "uwnation", FXV_NUM) \
    X(LFX_HERESY, 167, "heresy", FXV_NUM) \
    X(LFX_INSANITY, 168, "insanity", FXV_NUM) \
    X(LFX_NOPREACH, 169, "nopreach", FXV_NUM) \
    X(LFX_NODEATHSUPPLY, 170, "nodeathsupply", FXV_NUM) \
    X(LFX_SEADEFCOM1, 171, "seadefcom1", FXV_MON) /* defence of sea provinces */ \
    X(LFX_SEADEFCOM2, 172, "seadefcom2", FXV_MON) \
    X(LFX_SEADEFUNIT1, 173, "seadefunit1", FXV_MON) \
    X(LFX_SEADEFUNIT1B, 174, "seadefunit1b", FXV_MON) \
    X(LFX_SEADEFUNIT2, 175, "seadefunit2", FXV_MON) \
    X(LFX_SEADEFUNIT2B, 176, "seadefunit2b", FXV_MON) \
    X(LFX_SEADEFMULT1, 177, "seadefmult1", FXV_NUM) \
    X(LFX_SEADEFMULT1B, 178, "seadefmult1b", FXV_NUM) \
    X(LFX_SEADEFMULT2, 179, "seadefmult2", FXV_NUM) \
    X(LFX_SEADEFMULT2B, 180, "seadefmult2b", FXV_NUM) \
    X(LFX_SEADEFUNIT3, 181, "seadefunit3", FXV_MON) \
    X(LFX_SEADEFMULT3, 182, "seadefmult3", FXV_NUM) \
    X(LFX_SEADEFUNIT4, 183, "seadefunit4", FXV_MON) \
    X(LFX_SEADEFMULT4, 184, "seadefmult4", FXV_NUM) \
    X(LFX_COASTSTART, 185, "coaststart", FXV_NUM) \
    X(LFX_SEACOM1, 186, "seacom1", FXV_MON) \
    X(LFX_SEACOM2, 187, "seacom2", FXV_MON) \
    X(LFX_SEACOM3, 188, "seacom3", FXV_MON) \
    X(LFX_SEAUNIT1, 189, "seaunit1", FXV_MON) \
    X(LFX_SEAUNIT2, 190, "seaunit2", FXV_MON) \
    X(LFX_SEAUNIT3, 191, "seaunit3", FXV_MON) \
    X(LFX_TREASUREHUNT, 192, "treasurehunt", FXV_NUM) \
    X(LFX_BATTERY1, 193, "battery1", FXV_WPN) \
    X(LFX_BATTERYSHOTS1, 194, "batteryshots1", FXV_NUM) \
    X(LFX_BATTERY2, 195, "battery2", FXV_WPN) \
    X(LFX_BATTERYSHOTS2, 196, "batteryshots2", FXV_NUM) \
    X(LFX_FAVOURFIRE, 200, "favourfire", FXV_NUM) /* favoured god path 200 + path */ \
    X(LFX_FAVOURAIR, 201, "favourair", FXV_NUM) \
    X(LFX_FAVOURWATER, 202, "favourwater", FXV_NUM) \
    X(LFX_FAVOUREARTH, 203, "favourearth", FXV_NUM) \
    X(LFX_FAVOURASTRAL, 204, "favourastral", FXV_NUM) \
    X(LFX_FAVOURDEATH, 205, "favourdeath", FXV_NUM) \
    X(LFX_FAVOURNATURE, 206, "favournature", FXV_NUM) \
    X(LFX_BLOODNATION, 207, "bloodnation", FXV_NUM) /* also the favoured blood path */ \
    X(LFX_UNDEADGENERAL, 210, "undeadgeneral", FXV_NUM)

// Spell attributes.
#define SOV3_SPELLFX(X) \
    X(SFX_RESTRICTED, 278, "restricted", FXV_NATION) /* only that nation may cast it */ \
    X(SFX_GRANTED, 296, "granted", FXV_NATION) /* that nation knows it without research */ \
    X(SFX_NEEDSTARGET, 400, "needstarget", FXV_NUM) \
    X(SFX_TARGETTERRAIN, 401, "targetterrain", FXV_NUM) \
    X(SFX_CASTERTERRAIN, 402, "casterterrain", FXV_NUM) \
    X(SFX_OWNTARGET, 403, "owntarget", FXV_NUM)

#define SOV3_FXCONST(c, id, name, kind) constexpr int c = id;
SOV3_UNITFX(SOV3_FXCONST)
SOV3_LANDFX(SOV3_FXCONST)
SOV3_SPELLFX(SOV3_FXCONST)
#undef SOV3_FXCONST

// Every path k of 0..7 has its boost and gem ids in a run.
constexpr int ufxboost(int path) { return UFX_FIREBOOST + path; }
constexpr int ufxgems(int path) { return UFX_FIREGEMS + path; }
constexpr int lfxgems(int path) { return LFX_FIREGEMS + path; }
constexpr int lfxschoolbonus(int school) { return LFX_CONJBONUS + school; }

// The word list of one vocabulary, for the content loader and for tests.
struct fxname {
    const char *name;
    int id;
    fxvalkind kind;
};
enum fxvocab { FXVOCAB_UNIT, FXVOCAB_LAND, FXVOCAB_SPELL };

// The entries of a vocabulary and their count.
const fxname *fxnames(fxvocab v, int *count);
// The entry with that word (exact, lower case), or null.
const fxname *findfxname(fxvocab v, const char *name);
// The entry with that id, or null.
const fxname *findfxid(fxvocab v, int id);
