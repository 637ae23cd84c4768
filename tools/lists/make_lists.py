#!/usr/bin/env python3
"""Writes the regional species-code list files the list import offers.

    python3 tools/lists/make_lists.py

Each region is a subset of the North American checklist (tools/rows/na_checklist.txt):
the checklist species that also occur there, named below by their common names. The
species codes are the checklist numbers the shipped databases give them (1, 2, 3 ... in
checklist order). Files go to assets/lists/ in the species-code list format: per code a
blank, the digits, a blank, CR LF, in checklist order. The output is deterministic and
committed, so the build needs no Python.
"""

import pathlib

HERE = pathlib.Path(__file__).resolve().parent
CHECKLIST = HERE.parent / "rows" / "na_checklist.txt"
OUT_DIR = HERE.parent.parent / "assets" / "lists"

REGIONS = {
    "TBAFRICA.TXT": """
        Fulvous Whistling-Duck; Northern Shoveler; Gadwall; Eurasian Wigeon; Mallard;
        Northern Pintail; Green-winged Teal; Tufted Duck; Eared Grebe; Rock Pigeon;
        Eurasian Collared-Dove; Black-bellied Plover; Whimbrel; Bar-tailed Godwit;
        Ruddy Turnstone; Red Knot; Ruff; Curlew Sandpiper; Sanderling; Dunlin;
        Red-necked Phalarope; Red Phalarope; Great Skua; Pomarine Jaeger; Parasitic Jaeger;
        Long-tailed Jaeger; Brown Noddy; Sabine's Gull; Black-headed Gull; Little Gull;
        Lesser Black-backed Gull; Sooty Tern; Bridled Tern; Gull-billed Tern; Caspian Tern;
        Black Tern; Roseate Tern; Common Tern; Arctic Tern; Royal Tern; Sandwich Tern;
        White-tailed Tropicbird; Red-billed Tropicbird; Wilson's Storm-Petrel;
        Leach's Storm-Petrel; Band-rumped Storm-Petrel; Cory's Shearwater; Great Shearwater;
        Sooty Shearwater; Manx Shearwater; Masked Booby; Brown Booby; Northern Gannet;
        Great Cormorant; Great Egret; Cattle Egret; Black-crowned Night-Heron; Glossy Ibis;
        Osprey; Barn Owl; Long-eared Owl; Short-eared Owl; Merlin; Peregrine Falcon;
        Bank Swallow; Barn Swallow; Northern Wheatear; European Starling; House Sparrow;
        Eastern Yellow Wagtail; White Wagtail
    """,
    "TBARGENTINA.TXT": """
        Black-bellied Whistling-Duck; Fulvous Whistling-Duck; Muscovy Duck; Blue-winged Teal;
        Cinnamon Teal; Masked Duck; Least Grebe; Pied-billed Grebe; Rock Pigeon;
        Smooth-billed Ani; Yellow-billed Cuckoo; Black-billed Cuckoo; Common Nighthawk;
        Common Gallinule; Purple Gallinule; Limpkin; Black-necked Stilt;
        American Oystercatcher; Black-bellied Plover; American Golden-Plover;
        Upland Sandpiper; Whimbrel; Hudsonian Godwit; Ruddy Turnstone; Red Knot; Sanderling;
        Baird's Sandpiper; White-rumped Sandpiper; Buff-breasted Sandpiper;
        Pectoral Sandpiper; Semipalmated Sandpiper; Solitary Sandpiper; Lesser Yellowlegs;
        Greater Yellowlegs; Wilson's Phalarope; South Polar Skua; Parasitic Jaeger;
        Long-tailed Jaeger; Sabine's Gull; Franklin's Gull; Common Tern; Arctic Tern;
        Royal Tern; Sandwich Tern; Black Skimmer; Wilson's Storm-Petrel; Great Shearwater;
        Sooty Shearwater; Manx Shearwater; Wood Stork; Neotropic Cormorant; Great Egret;
        Snowy Egret; Little Blue Heron; Cattle Egret; Black-crowned Night-Heron;
        White-faced Ibis; Roseate Spoonbill; Black Vulture; Turkey Vulture; Osprey;
        White-tailed Kite; Swallow-tailed Kite; Mississippi Kite; Snail Kite; Harris's Hawk;
        White-tailed Hawk; Swainson's Hawk; Barn Owl; Great Horned Owl; Burrowing Owl;
        Short-eared Owl; Ringed Kingfisher; Green Kingfisher; Crested Caracara;
        American Kestrel; Aplomado Falcon; Peregrine Falcon; Great Kiskadee;
        Tropical Kingbird; Eastern Kingbird; Vermilion Flycatcher; Red-eyed Vireo;
        Bank Swallow; Purple Martin; Barn Swallow; Cliff Swallow; House Wren; Sedge Wren;
        Swainson's Thrush; European Starling; House Sparrow; Bobolink; Shiny Cowbird
    """,
    "TBAUSTRALIA.TXT": """
        Mallard; Rock Pigeon; Black-bellied Plover; Pacific Golden-Plover; Whimbrel;
        Bar-tailed Godwit; Ruddy Turnstone; Red Knot; Ruff; Sharp-tailed Sandpiper;
        Curlew Sandpiper; Red-necked Stint; Sanderling; Pectoral Sandpiper;
        Wandering Tattler; Pomarine Jaeger; Parasitic Jaeger; Long-tailed Jaeger;
        Brown Noddy; Sooty Tern; Bridled Tern; Gull-billed Tern; Caspian Tern; Roseate Tern;
        Common Tern; Arctic Tern; White-tailed Tropicbird; Wilson's Storm-Petrel;
        Flesh-footed Shearwater; Buller's Shearwater; Sooty Shearwater;
        Short-tailed Shearwater; Masked Booby; Brown Booby; Great Cormorant; Great Egret;
        Cattle Egret; Glossy Ibis; Osprey; Barn Owl; Peregrine Falcon; Barn Swallow;
        European Starling; House Sparrow; Eurasian Tree Sparrow; Eastern Yellow Wagtail
    """,
    "TBCOSTA RICA.TXT": """
        Black-bellied Whistling-Duck; Muscovy Duck; Blue-winged Teal; Masked Duck;
        Least Grebe; Pied-billed Grebe; Rock Pigeon; Red-billed Pigeon; Inca Dove;
        Common Ground Dove; White-tipped Dove; White-winged Dove; Smooth-billed Ani;
        Groove-billed Ani; Yellow-billed Cuckoo; Lesser Nighthawk; Common Nighthawk;
        Common Pauraque; Chimney Swift; Vaux's Swift; Ruby-throated Hummingbird; Sora;
        Common Gallinule; Purple Gallinule; Limpkin; Black-necked Stilt; Killdeer;
        Semipalmated Plover; Wilson's Plover; Whimbrel; Least Sandpiper; Western Sandpiper;
        Short-billed Dowitcher; Spotted Sandpiper; Solitary Sandpiper; Lesser Yellowlegs;
        Willet; Greater Yellowlegs; Laughing Gull; Franklin's Gull; Black Tern; Royal Tern;
        Sandwich Tern; Wood Stork; Magnificent Frigatebird; Brown Booby; Anhinga;
        Neotropic Cormorant; Brown Pelican; Great Blue Heron; Great Egret; Snowy Egret;
        Little Blue Heron; Tricolored Heron; Cattle Egret; Green Heron;
        Yellow-crowned Night-Heron; White Ibis; Roseate Spoonbill; Black Vulture;
        Turkey Vulture; Osprey; White-tailed Kite; Hook-billed Kite; Swallow-tailed Kite;
        Common Black Hawk; Gray Hawk; Broad-winged Hawk; Short-tailed Hawk; Swainson's Hawk;
        Zone-tailed Hawk; Red-tailed Hawk; Barn Owl; Ferruginous Pygmy-Owl;
        Ringed Kingfisher; Belted Kingfisher; Green Kingfisher; Crested Caracara;
        American Kestrel; Peregrine Falcon; Great Kiskadee; Tropical Kingbird;
        Eastern Kingbird; Scissor-tailed Flycatcher; Olive-sided Flycatcher;
        Eastern Wood-Pewee; Yellow-bellied Flycatcher; Alder Flycatcher; Black Phoebe;
        Yellow-throated Vireo; Philadelphia Vireo; Red-eyed Vireo; Brown Jay; Bank Swallow;
        Northern Rough-winged Swallow; Barn Swallow; Cliff Swallow; House Wren;
        Swainson's Thrush; Wood Thrush; Clay-colored Thrush; Gray Catbird; House Sparrow;
        Eastern Meadowlark; Orchard Oriole; Baltimore Oriole; Red-winged Blackbird;
        Bronzed Cowbird; Great-tailed Grackle; Ovenbird; Louisiana Waterthrush;
        Northern Waterthrush; Golden-winged Warbler; Black-and-white Warbler;
        Prothonotary Warbler; Tennessee Warbler; Mourning Warbler; Kentucky Warbler;
        American Redstart; Blackburnian Warbler; Yellow Warbler; Chestnut-sided Warbler;
        Canada Warbler; Wilson's Warbler; Summer Tanager; Scarlet Tanager; Western Tanager;
        Rose-breasted Grosbeak; Blue Grosbeak; Indigo Bunting; Painted Bunting; Dickcissel
    """,
    "TBSOUTH OCEAN.TXT": """
        Red Phalarope; South Polar Skua; Pomarine Jaeger; Parasitic Jaeger;
        Long-tailed Jaeger; Sabine's Gull; Arctic Tern; Wilson's Storm-Petrel;
        Pink-footed Shearwater; Flesh-footed Shearwater; Great Shearwater;
        Buller's Shearwater; Sooty Shearwater; Short-tailed Shearwater
    """,
    "TBUNITED KINGDOM.TXT": """
        Greater White-fronted Goose; Brant; Canada Goose; Mute Swan; Tundra Swan;
        Northern Shoveler; Gadwall; Eurasian Wigeon; Mallard; Northern Pintail;
        Green-winged Teal; Tufted Duck; Greater Scaup; Common Eider; Long-tailed Duck;
        Common Goldeneye; Common Merganser; Red-breasted Merganser; Ruddy Duck;
        Willow Ptarmigan; Rock Ptarmigan; Gray Partridge; Ring-necked Pheasant;
        Horned Grebe; Red-necked Grebe; Eared Grebe; Rock Pigeon; Eurasian Collared-Dove;
        Black-bellied Plover; Whimbrel; Bar-tailed Godwit; Ruddy Turnstone; Red Knot; Ruff;
        Curlew Sandpiper; Sanderling; Dunlin; Purple Sandpiper; Red-necked Phalarope;
        Red Phalarope; Great Skua; Pomarine Jaeger; Parasitic Jaeger; Long-tailed Jaeger;
        Dovekie; Common Murre; Razorbill; Black Guillemot; Atlantic Puffin;
        Black-legged Kittiwake; Sabine's Gull; Black-headed Gull; Little Gull; Iceland Gull;
        Lesser Black-backed Gull; Glaucous Gull; Great Black-backed Gull; Black Tern;
        Roseate Tern; Common Tern; Arctic Tern; Sandwich Tern; Red-throated Loon;
        Arctic Loon; Common Loon; Leach's Storm-Petrel; Northern Fulmar; Cory's Shearwater;
        Great Shearwater; Sooty Shearwater; Manx Shearwater; Northern Gannet;
        Great Cormorant; Great Egret; Cattle Egret; Glossy Ibis; Osprey; Golden Eagle;
        Rough-legged Hawk; Barn Owl; Snowy Owl; Long-eared Owl; Short-eared Owl; Merlin;
        Peregrine Falcon; Horned Lark; Bank Swallow; Barn Swallow; Bluethroat;
        Northern Wheatear; European Starling; Bohemian Waxwing; House Sparrow;
        Eurasian Tree Sparrow; White Wagtail; Common Redpoll; Red Crossbill;
        Lapland Longspur; Snow Bunting
    """,
    "TBHawaii.txt": """
        Mallard; Northern Shoveler; Northern Pintail; California Quail; Gambel's Quail;
        Wild Turkey; Ring-necked Pheasant; Chukar; Rock Pigeon; Common Gallinule;
        American Coot; Black-necked Stilt; Pacific Golden-Plover; Bristle-thighed Curlew;
        Ruddy Turnstone; Sanderling; Wandering Tattler; Pomarine Jaeger; Brown Noddy;
        Sooty Tern; White-tailed Tropicbird; Laysan Albatross; Black-footed Albatross;
        Leach's Storm-Petrel; Band-rumped Storm-Petrel; Flesh-footed Shearwater;
        Sooty Shearwater; Short-tailed Shearwater; Masked Booby; Brown Booby; Cattle Egret;
        Black-crowned Night-Heron; Barn Owl; Short-eared Owl; Northern Mockingbird;
        House Sparrow; House Finch; Western Meadowlark; Northern Cardinal
    """,
}


def checklist_numbers():
    numbers = {}
    for raw in CHECKLIST.read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if not line or line.startswith("#") or line.startswith("@"):
            continue
        name = line.split("|")[0]
        numbers[name] = len(numbers) + 1
    return numbers


def main():
    numbers = checklist_numbers()
    OUT_DIR.mkdir(parents=True, exist_ok=True)
    for file_name, text in REGIONS.items():
        names = [n.strip() for n in text.replace("\n", " ").split(";") if n.strip()]
        missing = [n for n in names if n not in numbers]
        if missing:
            raise SystemExit(f"{file_name}: not on the checklist: {', '.join(missing)}")
        codes = sorted({numbers[n] for n in names})
        data = b"".join(f" {code} \r\n".encode("ascii") for code in codes)
        (OUT_DIR / file_name).write_bytes(data)
        print(f"{file_name}: {len(codes)} species")


if __name__ == "__main__":
    main()
