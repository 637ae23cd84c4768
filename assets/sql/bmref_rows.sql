-- The sample reference book shipped in BMREF.MDB: thirty-three species accounts written for
-- Brelmonde, their families, the states and provinces they occur in, and the index of their
-- pictures, range maps and songs on the media drive.
--
-- KEY_ID is the book's own key (1001 up); SPECIES_ID points to the species of the same name
-- in the shipped checklist (brelmond_rows.sql). Things the sample holds on purpose:
--   - Pacific Golden-Plover points nowhere yet (SPECIES_ID Null) until the user links it;
--   - names with an apostrophe (Ross's Goose, Chuck-will's-widow, Forster's Tern,
--     Cooper's Hawk) and names sharing a word (four gulls, three hawks);
--   - Cooper's Hawk has the sequence number 317.5, between Northern Harrier and
--     Sharp-shinned Hawk, so the hawks come in an order that is not the order of their names;
--   - Gaviidae is a family no account uses; Troglodytidae has no description;
--   - "Hawaii" is never offered in the state list, and Nunavut has no species in this book;
--   - STATE_ID is the code the reports window's state chooser gives the state check-list, which
--     is not always the postal one (Quebec is QU);
--   - the second picture of the Osprey (OSPR_2.PNG) is deliberately not on the media drive,
--     so the picture command shows what it does with a missing file;
--   - the second picture of the Herring Gull (HERG_2.PNG) is on the drive but is no picture,
--     so the field viewer shows what it does with a file it cannot load;
--   - the Eastern Bluebird's song is a MIDI tune, the Great Blue Heron's a short video, and the Bald
--     Eagle's a file of a kind the book does not play (BAEA.SND).
--
-- Media files are bare names in the drive's IMAGES, MAPS and SONGS folders; the build makes
-- them into drives/D of the program folder (tools/media/make_media.cpp): keep the two in step.
-- Contributor codes of the pictures: TV (TORVEL Software), HM, RB, JW, LK; of the songs: TV,
-- DS, MG, PA.

INSERT INTO FAMILY VALUES ('ANAT', 'Anatidae', 'Ducks, Geese and Swans');
INSERT INTO FAMILY VALUES ('COLU', 'Columbidae', 'Pigeons and Doves');
INSERT INTO FAMILY VALUES ('CAPR', 'Caprimulgidae', 'Nightjars');
INSERT INTO FAMILY VALUES ('TROC', 'Trochilidae', 'Hummingbirds');
INSERT INTO FAMILY VALUES ('RALL', 'Rallidae', 'Rails and Coots');
INSERT INTO FAMILY VALUES ('CHAR', 'Charadriidae', 'Plovers');
INSERT INTO FAMILY VALUES ('SCOL', 'Scolopacidae', 'Sandpipers');
INSERT INTO FAMILY VALUES ('LARI', 'Laridae', 'Gulls and Terns');
INSERT INTO FAMILY VALUES ('GAVI', 'Gaviidae', 'Loons');
INSERT INTO FAMILY VALUES ('ARDE', 'Ardeidae', 'Herons and Egrets');
INSERT INTO FAMILY VALUES ('PAND', 'Pandionidae', 'Osprey');
INSERT INTO FAMILY VALUES ('ACCI', 'Accipitridae', 'Hawks and Eagles');
INSERT INTO FAMILY VALUES ('FALC', 'Falconidae', 'Falcons');
INSERT INTO FAMILY VALUES ('TRGL', 'Troglodytidae', NULL);
INSERT INTO FAMILY VALUES ('TURD', 'Turdidae', 'Thrushes');
INSERT INTO FAMILY VALUES ('PARU', 'Parulidae', 'Wood-Warblers');
INSERT INTO FAMILY VALUES ('CARD', 'Cardinalidae', 'Cardinals and Allies');

INSERT INTO STATE VALUES ('AK', 'Alaska');
INSERT INTO STATE VALUES ('CA', 'California');
INSERT INTO STATE VALUES ('FL', 'Florida');
INSERT INTO STATE VALUES ('HI', 'Hawaii');
INSERT INTO STATE VALUES ('NJ', 'New Jersey');
INSERT INTO STATE VALUES ('NY', 'New York');
INSERT INTO STATE VALUES ('NU', 'Nunavut');
INSERT INTO STATE VALUES ('ON', 'Ontario');
INSERT INTO STATE VALUES ('PA', 'Pennsylvania');
INSERT INTO STATE VALUES ('QU', 'Quebec');

-- KEY_ID, SPECIES_ID, SPEC_NAME, LATINNAME, FAMILY_ID, CLO, COMMON, ALTERNATE_NAME, BBS,
-- DESCRIPTION, STATUS, SECRETS
INSERT INTO SPECIES VALUES (1001, 4, 'Snow Goose', 'Anser caerulescens', 'ANAT', 4, 1, 'Blue Goose',
 '+5.6% ****',
 'A white goose with black wing tips that nests on the high Arctic tundra and winters in huge, noisy flocks on coastal marshes and farm fields. A dark form, long called the Blue Goose, has a white head on a grey-brown body. Families stay together through the first winter, and the young are greyer than their parents. Flocks graze by pulling up the roots of marsh grasses, leaving bare "eat-outs" behind them.',
 'Abundant migrant and winter visitor along the Atlantic coast and in the central valleys; numbers have grown so fast that the birds now damage their own Arctic breeding grounds.',
 'A single winter flock on the Delaware Bay marshes can hold more than one hundred thousand birds, and its take-off sounds like distant surf.');
INSERT INTO SPECIES VALUES (1002, 5, 'Ross''s Goose', 'Anser rossii', 'ANAT', 5, 0, NULL,
 'N/A',
 'A small white goose, the size of a Mallard, with a stubby bill that lacks the dark "grin patch" of the Snow Goose. The base of the bill is bluish and warty in older males. It nests in colonies in the central Canadian Arctic and travels with Snow Geese, so the way to find one is to look for the smallest, roundest head in a flock.',
 'Uncommon but increasing; regular in the West and the Plains, rare in the East.',
 NULL);
INSERT INTO SPECIES VALUES (1003, 9, 'Canada Goose', 'Branta canadensis', 'ANAT', 9, 1, NULL,
 '+4.1% ****',
 'The familiar large goose with a black neck and a white chin strap. Pairs mate for life and defend their nest with hisses and outstretched necks. Once a bird of the northern wilderness, it has taken to lawns, golf courses and park ponds, and many birds now stay all year where they were raised.',
 'Abundant resident across most of the continent; migrant flocks still pass in V formations in spring and fall.',
 'The goslings can swim and feed themselves within a day of hatching, and the parents moult all their flight feathers at once while the young grow, so the whole family is flightless together.');
INSERT INTO SPECIES VALUES (1004, 10, 'Mute Swan', 'Cygnus olor', 'ANAT', 10, 1, NULL,
 '-1.8% **',
 'A very large white swan with an orange bill topped by a black knob. It swims with its neck in a graceful S and often raises its wings over its back. Far from mute, it hisses, snorts and grunts, and its wings make a loud throbbing hum in flight.',
 'Introduced from Europe; locally common on ponds and bays of the Northeast and the Great Lakes, where it is being reduced to protect native marsh plants.',
 '');
INSERT INTO SPECIES VALUES (1005, 14, 'Wood Duck', 'Aix sponsa', 'ANAT', 14, 1, 'Carolina Duck',
 '+2.7% ***',
 'A duck of wooded swamps and slow rivers that nests in tree holes, sometimes high above the ground. The drake is painted in green, chestnut, buff and white with a swept-back crest; the hen is grey-brown with a white teardrop around the eye. A day or so after hatching, the ducklings jump from the nest hole to the ground or water below.',
 'Common breeder in the East and along western rivers; recovered from near extinction early in the last century thanks to nest boxes and hunting rules.',
 'Ducklings have been seen leaping unharmed from nest holes more than fifteen metres up.');
INSERT INTO SPECIES VALUES (1006, 21, 'Mallard', 'Anas platyrhynchos', 'ANAT', 21, 1, NULL,
 '+0.9% **',
 'The best known duck of the Northern Hemisphere and the ancestor of most farmyard ducks. The drake has a glossy green head and a narrow white collar; the hen is mottled brown with an orange and black bill. Both show a blue wing patch edged in white. The loud quacking is the hen''s; the drake gives a soft, reedy call.',
 'Abundant and widespread all year on almost any fresh water, from city parks to prairie potholes.',
 NULL);
INSERT INTO SPECIES VALUES (1007, 22, 'American Black Duck', 'Anas rubripes', 'ANAT', 22, 1, NULL,
 '-0.6% *',
 'A dark, sooty-brown relative of the Mallard with a paler head and a violet wing patch without white edges. In flight the white underwings flash against the dark body. It favours salt marshes, tidal creeks and wooded beaver ponds and is warier than the Mallard.',
 'Fairly common in the Northeast and eastern Canada; fewer than in the past as Mallards spread east and the two species interbreed.',
 NULL);
INSERT INTO SPECIES VALUES (1008, 89, 'Mourning Dove', 'Zenaida macroura', 'COLU', 89, 1, NULL,
 '-0.4% *',
 'A slender, buff-brown dove with a small head and a long pointed tail edged in white. Its soft, mournful cooing is one of the first bird sounds many people learn. The wings whistle when it takes off. Pairs may raise five or six broods a year in the South, each of two white eggs on a flimsy platform of twigs.',
 'Abundant and widespread in open country, farms and suburbs; one of the most numerous birds on the continent.',
 'Parents feed their young on "crop milk", a rich secretion from the lining of the throat, for the first days after hatching.');
INSERT INTO SPECIES VALUES (1009, 101, 'Chuck-will''s-widow', 'Antrostomus carolinensis', 'CAPR', 101, 0, NULL,
 '-2.3% ***',
 'A large nightjar of southern pine and oak woods, cryptically mottled in brown, buff and black, which spends the day resting flat along a branch or on the leaf litter. At dusk it hunts large flying insects and now and then a small bird. Its name is its song: a loud, rolling phrase repeated through the warm nights of late spring.',
 'Uncommon summer resident of the Southeast north to southern New Jersey; winters in the Caribbean and Central America.',
 'It has been known to swallow warblers and sparrows whole during migration.');
INSERT INTO SPECIES VALUES (1010, 112, 'Ruby-throated Hummingbird', 'Archilochus colubris', 'TROC', 112, 1, NULL,
 '+2.1% ***',
 'The only hummingbird that nests in the East. Both sexes are glittering green above; the male has a throat that flashes ruby red in the right light. It feeds on nectar of red and orange flowers and on tiny insects, and comes readily to sugar-water feeders. The nest is a walnut-sized cup of plant down bound with spider silk.',
 'Common summer resident east of the Plains; most cross the Gulf of Mexico in one non-stop flight each spring and fall.',
 NULL);
INSERT INTO SPECIES VALUES (1011, 124, 'Clapper Rail', 'Rallus crepitans', 'RALL', 124, 0, NULL,
 'N/A',
 'A chicken-sized, grey-brown rail of salt marshes, more often heard than seen. It walks the muddy creek banks at low tide on long toes, flicking its short tail, and slips into the cordgrass at the first alarm. The harsh clattering calls spread from one pair to the next across the marsh, especially at dusk.',
 'Fairly common resident of Atlantic and Gulf coast salt marshes; some northern birds move south in winter.',
 NULL);
INSERT INTO SPECIES VALUES (1012, NULL, 'Pacific Golden-Plover', 'Pluvialis fulva', 'CHAR', 142, 0, NULL,
 'N/A',
 'A slim plover spangled with gold above; in breeding plumage the face and underparts are jet black, bordered by a white stripe. It nests on the tundra of western Alaska and Siberia and winters on Pacific islands, where it feeds on lawns, beaches and airfields and defends the same small territory year after year.',
 'Rare migrant on the Pacific coast; a common winter visitor in Hawaii.',
 'Birds wintering in Hawaii fly some 4,000 kilometres over open ocean from Alaska without stopping.');
INSERT INTO SPECIES VALUES (1013, 143, 'Killdeer', 'Charadrius vociferus', 'CHAR', 143, 1, NULL,
 '-1.1% ***',
 'A plover of fields, gravel roofs and parking lots with two black breast bands and a long tail that glows orange in flight. It shouts its name as it flies. The four speckled eggs lie in a bare scrape on open ground, and the parents lead intruders away with the famous broken-wing act.',
 'Common and widespread in open country; present all year in the South.',
 NULL);
INSERT INTO SPECIES VALUES (1014, 145, 'Piping Plover', 'Charadrius melodus', 'CHAR', 145, 0, NULL,
 'N/A',
 'A small, pale plover the colour of dry sand, with orange legs and in spring a single black breast band and an orange, black-tipped bill. It nests on open beaches and lakeshores above the tide line, where the eggs and chicks are nearly invisible. Its soft, whistled "peep-lo" carries over the sound of the surf.',
 'Threatened; scarce and carefully protected on Atlantic beaches, the Great Lakes and the northern Plains.',
 'Beaches closed with string fences in summer are very often closed for this bird.');
INSERT INTO SPECIES VALUES (1015, 158, 'Red Knot', 'Calidris canutus', 'SCOL', 158, 0, NULL,
 'N/A',
 'A stocky sandpiper with a short straight bill, robin-red below in breeding plumage and plain grey in winter. Some travel from southern South America to the Canadian Arctic each spring, stopping on Delaware Bay to feast on the eggs of horseshoe crabs. Flocks wheel low over the water, flashing grey and white.',
 'Threatened; numbers of the long-distance population have fallen sharply. Regular on Atlantic beaches in May and again in late summer.',
 'A knot can nearly double its weight in two weeks on Delaware Bay before flying on to the Arctic.');
INSERT INTO SPECIES VALUES (1016, 221, 'Laughing Gull', 'Leucophaeus atricilla', 'LARI', 221, 1, NULL,
 '+1.5% **',
 'A slender, dark-mantled gull with a black hood and dark red bill in summer. Its loud, laughing "ha-ha-ha-haah" is the sound of Atlantic beaches in July. It snatches food from the water, follows ferries and shrimp boats, and boldly steals from Brown Pelicans and picnickers alike.',
 'Abundant summer resident of the Atlantic and Gulf coasts; withdraws south of New Jersey in winter.',
 NULL);
INSERT INTO SPECIES VALUES (1017, 225, 'Ring-billed Gull', 'Larus delawarensis', 'LARI', 225, 1, NULL,
 '+0.3% *',
 'A medium-sized gull with a pale grey back, yellow legs and a black ring around its yellow bill. It is the gull of shopping-centre parking lots, farm fields and inland lakes, often far from the sea. Young birds take three years to reach adult plumage and are mottled brown in between.',
 'Abundant and widespread, especially inland; nests in large colonies on islands in lakes.',
 NULL);
INSERT INTO SPECIES VALUES (1018, 229, 'Herring Gull', 'Larus argentatus', 'LARI', 229, 1, NULL,
 '-3.2% ****',
 'The large grey-backed gull of the northern coasts, with pink legs and a red spot near the tip of its heavy yellow bill. Chicks peck at the red spot to make the parent bring up food. It eats almost anything, and drops clams and mussels onto rocks or roads to break them open.',
 'Common resident on coasts and large lakes; numbers have fallen in recent decades as fisheries and open dumps changed.',
 'Young Herring Gulls take four years to reach adult plumage, and the plumages in between have puzzled birders for generations.');
INSERT INTO SPECIES VALUES (1019, 235, 'Great Black-backed Gull', 'Larus marinus', 'LARI', 235, 1, NULL,
 '-2.0% **',
 'The largest gull in the world, with a black back, pink legs and a massive bill. It is a powerful predator of other seabirds and their chicks as well as a scavenger, and dominates every other gull at a carcass. Its deep, hoarse calls are lower than those of the Herring Gull.',
 'Fairly common along the Atlantic coast and the Great Lakes; spread south along the coast during the last century.',
 NULL);
INSERT INTO SPECIES VALUES (1020, 246, 'Forster''s Tern', 'Sterna forsteri', 'LARI', 246, 0, NULL,
 '+0.8% *',
 'A graceful tern of marshes, with a black cap, orange bill tipped black, and very pale, frosty wings. In winter the cap shrinks to a black mask through the eye. It hovers over shallow water and plunges for small fish, and nests on floating mats of marsh vegetation.',
 'Locally common in coastal and inland marshes; the only tern that regularly winters north to Virginia.',
 NULL);
INSERT INTO SPECIES VALUES (1021, 295, 'Great Blue Heron', 'Ardea herodias', 'ARDE', 295, 1, NULL,
 '+0.7% **',
 'The tallest heron of the continent, blue-grey with a white face and a black stripe over the eye. It stands motionless at the water''s edge and strikes fish, frogs and voles with a lightning thrust of its dagger bill. In flight the neck is folded and the long legs trail behind. Nests are built in colonies high in trees.',
 'Common and widespread near fresh and salt water; present all year except in the far North.',
 'A Great Blue Heron can swallow a fish too large for it to fly with, and then has to wait on the bank until it is digested.');
INSERT INTO SPECIES VALUES (1022, 312, 'Osprey', 'Pandion haliaetus', 'PAND', 312, 1, 'Fish Hawk',
 '+2.9% ****',
 'A large fish-eating hawk, dark brown above and white below, with a dark eye stripe and long, crooked wings. It hovers over the water and plunges feet first, then carries its catch head forward in its talons. Nests of sticks are built on dead trees, channel markers and platforms put up for it.',
 'Common summer resident on coasts, lakes and rivers; recovered strongly after the pesticide DDT was banned.',
 'The outer toe of the Osprey can turn backward, so it grips a fish with two toes in front and two behind.');
INSERT INTO SPECIES VALUES (1023, 317, 'Northern Harrier', 'Circus hudsonius', 'ACCI', 317, 1, 'Marsh Hawk',
 '-1.0% **',
 'A slim, long-tailed hawk that glides low over marshes and fields on wings held in a shallow V, with a white patch at the base of the tail. Males are pale grey, females brown. It hunts by sound as well as sight: its owl-like facial disc funnels the rustle of voles in the grass.',
 'Fairly common in open country; more widespread in winter than in summer.',
 NULL);
INSERT INTO SPECIES VALUES (1024, 319, 'Cooper''s Hawk', 'Accipiter cooperii', 'ACCI', 317.5, 1, NULL,
 '+1.9% ***',
 'A crow-sized bird hawk with short rounded wings and a long rounded tail, blue-grey above and barred orange below in adults. It chases birds through woodland and increasingly through suburbs, where bird feeders give it easy hunting. The larger female may be a third heavier than the male.',
 'Fairly common and increasing; nests in woods and now in towns.',
 'Cooper''s Hawks often catch doves and pigeons at bird feeders, and some city pairs live almost entirely on them.');
INSERT INTO SPECIES VALUES (1025, 318, 'Sharp-shinned Hawk', 'Accipiter striatus', 'ACCI', 318, 1, NULL,
 '+0.4% *',
 'The smallest bird hawk, jay-sized, with a small head and a square-tipped tail. It flies with a few quick beats and a glide, and surprises songbirds at the edge of woods. Telling it from the larger Cooper''s Hawk is one of the classic puzzles of autumn hawk watches.',
 'Fairly common migrant along ridges and coasts in fall; nests in northern and mountain forests.',
 NULL);
INSERT INTO SPECIES VALUES (1026, 321, 'Bald Eagle', 'Haliaeetus leucocephalus', 'ACCI', 321, 1, NULL,
 '+6.8% ****',
 'A huge dark eagle with a white head and tail and a heavy yellow bill; young birds are mottled brown and white for four or five years. It takes fish from the surface, steals them from Ospreys, and gathers in numbers below dams and at open water in winter. Its nest, added to year after year, can weigh more than a tonne.',
 'Common and still increasing near large rivers, lakes and coasts after a remarkable recovery from very low numbers.',
 NULL);
INSERT INTO SPECIES VALUES (1027, 333, 'Red-tailed Hawk', 'Buteo jamaicensis', 'ACCI', 333, 1, NULL,
 '+1.2% ***',
 'The common large hawk of roadsides and open country, usually seen perched on a pole or soaring in wide circles. Adults have a brick-red tail; most show a dark band of streaks across a pale belly. Its hoarse, descending scream is used in films for almost every bird of prey.',
 'Common and widespread all year across the continent.',
 NULL);
INSERT INTO SPECIES VALUES (1028, 382, 'American Kestrel', 'Falco sparverius', 'FALC', 382, 1, 'Sparrow Hawk',
 '-1.5% ***',
 'A small, colourful falcon with a rufous back and tail and two black stripes on its white face. It hovers over fields on fast-beating wings and drops onto grasshoppers, mice and small birds, and bobs its tail when perched on wires. It nests in tree cavities and readily uses nest boxes.',
 'Fairly common in open country, though declining in the Northeast.',
 NULL);
INSERT INTO SPECIES VALUES (1029, 386, 'Peregrine Falcon', 'Falco peregrinus', 'FALC', 386, 0, 'Duck Hawk',
 '+3.4% **',
 'A powerful falcon with long pointed wings, a blue-grey back and a dark helmet over the face. It hunts other birds in flight, often stooping from great height at astonishing speed. Once gone from the East, it now nests on cliffs, bridges and city buildings.',
 'Uncommon but increasing; regular along the coasts in fall migration.',
 'In a hunting stoop a Peregrine can pass 300 kilometres an hour, faster than any other animal.');
INSERT INTO SPECIES VALUES (1030, 489, 'Carolina Wren', 'Thryothorus ludovicianus', 'TRGL', 489, 1, NULL,
 '+1.6% ***',
 'A plump, rusty-brown wren with a bold white eyebrow and a cocked tail. It explores tangles, woodpiles and garages, and nests in almost any nook, from a mailbox to a boot on a porch. Its loud "teakettle-teakettle-teakettle" rings out in every month of the year.',
 'Common resident in the Southeast; spreading north, though hard winters push the northern edge back for a few years.',
 NULL);
INSERT INTO SPECIES VALUES (1031, 502, 'Eastern Bluebird', 'Sialia sialis', 'TURD', 502, 1, NULL,
 '+2.4% ****',
 'A small thrush of open country, the male bright blue above with a rusty throat and breast, the female soft grey-blue. It sits on fences and wires and drops to the ground for insects. It nests in old woodpecker holes and in nest boxes, which have helped it recover across the East.',
 'Fairly common and increasing in farmland, orchards and open woods.',
 NULL);
INSERT INTO SPECIES VALUES (1032, 658, 'Yellow-rumped Warbler', 'Setophaga coronata', 'PARU', 658, 1, 'Myrtle Warbler',
 '+0.2% *',
 'A hardy warbler with a bright yellow rump patch and yellow at the sides of its breast. Eastern birds have a white throat, western ones a yellow throat. It can digest the waxy berries of bayberry and wax myrtle, which lets it winter much farther north than other warblers.',
 'Abundant migrant; common in winter along the coast where bayberries grow.',
 NULL);
INSERT INTO SPECIES VALUES (1033, 675, 'Northern Cardinal', 'Cardinalis cardinalis', 'CARD', 675, 1, NULL,
 '+0.5% **',
 'A crested songbird with a heavy red bill; the male is red all over with a black face, the female warm buff with red in the wings and tail. Both sexes sing clear, whistled phrases, and pairs stay together all year. It is a favourite at feeders, especially for sunflower seed.',
 'Abundant resident in the East and Southwest; spread north during the last century.',
 'A cardinal will sometimes attack its own reflection in a window or car mirror for days on end in spring.');

INSERT INTO SPECIES_STATE VALUES (1001, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1001, 'NY');
INSERT INTO SPECIES_STATE VALUES (1001, 'PA'); INSERT INTO SPECIES_STATE VALUES (1001, 'CA');
INSERT INTO SPECIES_STATE VALUES (1001, 'QU'); INSERT INTO SPECIES_STATE VALUES (1001, 'AK');
INSERT INTO SPECIES_STATE VALUES (1002, 'CA'); INSERT INTO SPECIES_STATE VALUES (1002, 'PA');
INSERT INTO SPECIES_STATE VALUES (1003, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1003, 'NY');
INSERT INTO SPECIES_STATE VALUES (1003, 'PA'); INSERT INTO SPECIES_STATE VALUES (1003, 'ON');
INSERT INTO SPECIES_STATE VALUES (1003, 'QU'); INSERT INTO SPECIES_STATE VALUES (1003, 'CA');
INSERT INTO SPECIES_STATE VALUES (1003, 'AK'); INSERT INTO SPECIES_STATE VALUES (1003, 'FL');
INSERT INTO SPECIES_STATE VALUES (1004, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1004, 'NY');
INSERT INTO SPECIES_STATE VALUES (1004, 'ON');
INSERT INTO SPECIES_STATE VALUES (1005, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1005, 'NY');
INSERT INTO SPECIES_STATE VALUES (1005, 'PA'); INSERT INTO SPECIES_STATE VALUES (1005, 'FL');
INSERT INTO SPECIES_STATE VALUES (1005, 'ON'); INSERT INTO SPECIES_STATE VALUES (1005, 'CA');
INSERT INTO SPECIES_STATE VALUES (1006, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1006, 'NY');
INSERT INTO SPECIES_STATE VALUES (1006, 'PA'); INSERT INTO SPECIES_STATE VALUES (1006, 'FL');
INSERT INTO SPECIES_STATE VALUES (1006, 'CA'); INSERT INTO SPECIES_STATE VALUES (1006, 'AK');
INSERT INTO SPECIES_STATE VALUES (1006, 'ON'); INSERT INTO SPECIES_STATE VALUES (1006, 'QU');
INSERT INTO SPECIES_STATE VALUES (1006, 'HI');
INSERT INTO SPECIES_STATE VALUES (1007, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1007, 'NY');
INSERT INTO SPECIES_STATE VALUES (1007, 'PA'); INSERT INTO SPECIES_STATE VALUES (1007, 'QU');
INSERT INTO SPECIES_STATE VALUES (1007, 'ON');
INSERT INTO SPECIES_STATE VALUES (1008, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1008, 'NY');
INSERT INTO SPECIES_STATE VALUES (1008, 'PA'); INSERT INTO SPECIES_STATE VALUES (1008, 'FL');
INSERT INTO SPECIES_STATE VALUES (1008, 'CA'); INSERT INTO SPECIES_STATE VALUES (1008, 'ON');
INSERT INTO SPECIES_STATE VALUES (1009, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1009, 'FL');
INSERT INTO SPECIES_STATE VALUES (1010, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1010, 'NY');
INSERT INTO SPECIES_STATE VALUES (1010, 'PA'); INSERT INTO SPECIES_STATE VALUES (1010, 'FL');
INSERT INTO SPECIES_STATE VALUES (1010, 'ON'); INSERT INTO SPECIES_STATE VALUES (1010, 'QU');
INSERT INTO SPECIES_STATE VALUES (1011, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1011, 'NY');
INSERT INTO SPECIES_STATE VALUES (1011, 'FL');
INSERT INTO SPECIES_STATE VALUES (1012, 'HI'); INSERT INTO SPECIES_STATE VALUES (1012, 'AK');
INSERT INTO SPECIES_STATE VALUES (1012, 'CA');
INSERT INTO SPECIES_STATE VALUES (1013, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1013, 'NY');
INSERT INTO SPECIES_STATE VALUES (1013, 'PA'); INSERT INTO SPECIES_STATE VALUES (1013, 'FL');
INSERT INTO SPECIES_STATE VALUES (1013, 'CA'); INSERT INTO SPECIES_STATE VALUES (1013, 'ON');
INSERT INTO SPECIES_STATE VALUES (1014, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1014, 'NY');
INSERT INTO SPECIES_STATE VALUES (1014, 'ON');
INSERT INTO SPECIES_STATE VALUES (1015, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1015, 'FL');
INSERT INTO SPECIES_STATE VALUES (1015, 'QU');
INSERT INTO SPECIES_STATE VALUES (1016, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1016, 'NY');
INSERT INTO SPECIES_STATE VALUES (1016, 'FL');
INSERT INTO SPECIES_STATE VALUES (1017, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1017, 'NY');
INSERT INTO SPECIES_STATE VALUES (1017, 'PA'); INSERT INTO SPECIES_STATE VALUES (1017, 'ON');
INSERT INTO SPECIES_STATE VALUES (1017, 'QU'); INSERT INTO SPECIES_STATE VALUES (1017, 'FL');
INSERT INTO SPECIES_STATE VALUES (1017, 'CA');
INSERT INTO SPECIES_STATE VALUES (1018, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1018, 'NY');
INSERT INTO SPECIES_STATE VALUES (1018, 'PA'); INSERT INTO SPECIES_STATE VALUES (1018, 'ON');
INSERT INTO SPECIES_STATE VALUES (1018, 'QU'); INSERT INTO SPECIES_STATE VALUES (1018, 'AK');
INSERT INTO SPECIES_STATE VALUES (1019, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1019, 'NY');
INSERT INTO SPECIES_STATE VALUES (1019, 'QU');
INSERT INTO SPECIES_STATE VALUES (1020, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1020, 'FL');
INSERT INTO SPECIES_STATE VALUES (1020, 'CA');
INSERT INTO SPECIES_STATE VALUES (1021, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1021, 'NY');
INSERT INTO SPECIES_STATE VALUES (1021, 'PA'); INSERT INTO SPECIES_STATE VALUES (1021, 'FL');
INSERT INTO SPECIES_STATE VALUES (1021, 'CA'); INSERT INTO SPECIES_STATE VALUES (1021, 'ON');
INSERT INTO SPECIES_STATE VALUES (1021, 'AK');
INSERT INTO SPECIES_STATE VALUES (1022, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1022, 'NY');
INSERT INTO SPECIES_STATE VALUES (1022, 'PA'); INSERT INTO SPECIES_STATE VALUES (1022, 'FL');
INSERT INTO SPECIES_STATE VALUES (1022, 'CA'); INSERT INTO SPECIES_STATE VALUES (1022, 'ON');
INSERT INTO SPECIES_STATE VALUES (1022, 'QU'); INSERT INTO SPECIES_STATE VALUES (1022, 'AK');
INSERT INTO SPECIES_STATE VALUES (1023, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1023, 'NY');
INSERT INTO SPECIES_STATE VALUES (1023, 'PA'); INSERT INTO SPECIES_STATE VALUES (1023, 'CA');
INSERT INTO SPECIES_STATE VALUES (1023, 'AK'); INSERT INTO SPECIES_STATE VALUES (1023, 'QU');
INSERT INTO SPECIES_STATE VALUES (1024, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1024, 'NY');
INSERT INTO SPECIES_STATE VALUES (1024, 'PA'); INSERT INTO SPECIES_STATE VALUES (1024, 'CA');
INSERT INTO SPECIES_STATE VALUES (1025, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1025, 'NY');
INSERT INTO SPECIES_STATE VALUES (1025, 'PA'); INSERT INTO SPECIES_STATE VALUES (1025, 'QU');
INSERT INTO SPECIES_STATE VALUES (1025, 'AK');
INSERT INTO SPECIES_STATE VALUES (1026, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1026, 'NY');
INSERT INTO SPECIES_STATE VALUES (1026, 'PA'); INSERT INTO SPECIES_STATE VALUES (1026, 'FL');
INSERT INTO SPECIES_STATE VALUES (1026, 'AK'); INSERT INTO SPECIES_STATE VALUES (1026, 'ON');
INSERT INTO SPECIES_STATE VALUES (1027, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1027, 'NY');
INSERT INTO SPECIES_STATE VALUES (1027, 'PA'); INSERT INTO SPECIES_STATE VALUES (1027, 'FL');
INSERT INTO SPECIES_STATE VALUES (1027, 'CA'); INSERT INTO SPECIES_STATE VALUES (1027, 'ON');
INSERT INTO SPECIES_STATE VALUES (1027, 'AK');
INSERT INTO SPECIES_STATE VALUES (1028, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1028, 'PA');
INSERT INTO SPECIES_STATE VALUES (1028, 'FL'); INSERT INTO SPECIES_STATE VALUES (1028, 'CA');
INSERT INTO SPECIES_STATE VALUES (1029, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1029, 'NY');
INSERT INTO SPECIES_STATE VALUES (1029, 'PA'); INSERT INTO SPECIES_STATE VALUES (1029, 'CA');
INSERT INTO SPECIES_STATE VALUES (1029, 'AK'); INSERT INTO SPECIES_STATE VALUES (1029, 'QU');
INSERT INTO SPECIES_STATE VALUES (1030, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1030, 'PA');
INSERT INTO SPECIES_STATE VALUES (1030, 'FL'); INSERT INTO SPECIES_STATE VALUES (1030, 'NY');
INSERT INTO SPECIES_STATE VALUES (1031, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1031, 'PA');
INSERT INTO SPECIES_STATE VALUES (1031, 'FL'); INSERT INTO SPECIES_STATE VALUES (1031, 'NY');
INSERT INTO SPECIES_STATE VALUES (1031, 'ON');
INSERT INTO SPECIES_STATE VALUES (1032, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1032, 'NY');
INSERT INTO SPECIES_STATE VALUES (1032, 'PA'); INSERT INTO SPECIES_STATE VALUES (1032, 'FL');
INSERT INTO SPECIES_STATE VALUES (1032, 'CA'); INSERT INTO SPECIES_STATE VALUES (1032, 'ON');
INSERT INTO SPECIES_STATE VALUES (1032, 'QU'); INSERT INTO SPECIES_STATE VALUES (1032, 'AK');
INSERT INTO SPECIES_STATE VALUES (1033, 'NJ'); INSERT INTO SPECIES_STATE VALUES (1033, 'NY');
INSERT INTO SPECIES_STATE VALUES (1033, 'PA'); INSERT INTO SPECIES_STATE VALUES (1033, 'FL');
INSERT INTO SPECIES_STATE VALUES (1033, 'ON');

-- Pictures: up to three per species; OSPR_2.PNG is the one missing from the drive, HERG_2.PNG
-- the one that is no picture.
INSERT INTO IMAGE_INDEX VALUES (1001, 'SNGO_1.PNG', 'White adult in a winter flock', 'HM');
INSERT INTO IMAGE_INDEX VALUES (1001, 'SNGO_2.PNG', 'Dark "Blue Goose" form', 'TV');
INSERT INTO IMAGE_INDEX VALUES (1003, 'CANG_1.PNG', 'Adult on a pond', 'RB');
INSERT INTO IMAGE_INDEX VALUES (1005, 'WODU_1.PNG', 'Drake in breeding plumage', 'JW');
INSERT INTO IMAGE_INDEX VALUES (1005, 'WODU_2.PNG', NULL, 'JW');
INSERT INTO IMAGE_INDEX VALUES (1006, 'MALL_1.PNG', 'Drake', 'TV');
INSERT INTO IMAGE_INDEX VALUES (1008, 'MODO_1.PNG', '', 'LK');
INSERT INTO IMAGE_INDEX VALUES (1013, 'KILL_1.PNG', 'Adult at the nest scrape', 'HM');
INSERT INTO IMAGE_INDEX VALUES (1016, 'LAGU_1.PNG', 'Breeding adult', 'RB');
INSERT INTO IMAGE_INDEX VALUES (1018, 'HERG_1.PNG', 'Adult', 'TV');
INSERT INTO IMAGE_INDEX VALUES (1018, 'HERG_2.PNG', 'First-winter bird', 'TV');
INSERT INTO IMAGE_INDEX VALUES (1021, 'GBHE_1.PNG', 'Hunting in the shallows', 'LK');
INSERT INTO IMAGE_INDEX VALUES (1022, 'OSPR_1.PNG', 'Adult with a fish', 'JW');
INSERT INTO IMAGE_INDEX VALUES (1022, 'OSPR_2.PNG', 'At the nest', 'JW');
INSERT INTO IMAGE_INDEX VALUES (1022, 'OSPR_3.PNG', 'Hovering', 'TV');
INSERT INTO IMAGE_INDEX VALUES (1024, 'COHA_1.PNG', 'Adult', 'XY');
INSERT INTO IMAGE_INDEX VALUES (1026, 'BAEA_1.PNG', 'Adult', 'RB');
INSERT INTO IMAGE_INDEX VALUES (1026, 'BAEA_2.PNG', 'Second-year bird', 'HM');
INSERT INTO IMAGE_INDEX VALUES (1027, 'RTHA_1.PNG', 'Adult perched', 'TV');
INSERT INTO IMAGE_INDEX VALUES (1028, 'AMKE_1.PNG', 'Male', 'LK');
INSERT INTO IMAGE_INDEX VALUES (1030, 'CARW_1.PNG', 'Singing', 'HM');
INSERT INTO IMAGE_INDEX VALUES (1031, 'EABL_1.PNG', 'Male', 'JW');
INSERT INTO IMAGE_INDEX VALUES (1033, 'NOCA_1.PNG', 'Male', 'TV');
INSERT INTO IMAGE_INDEX VALUES (1033, 'NOCA_2.PNG', 'Female', 'TV');

INSERT INTO MAP_INDEX VALUES (1001, 'SNGO.PNG');
INSERT INTO MAP_INDEX VALUES (1003, 'CANG.PNG');
INSERT INTO MAP_INDEX VALUES (1005, 'WODU.PNG');
INSERT INTO MAP_INDEX VALUES (1006, 'MALL.PNG');
INSERT INTO MAP_INDEX VALUES (1008, 'MODO.PNG');
INSERT INTO MAP_INDEX VALUES (1012, 'PAGP.PNG');
INSERT INTO MAP_INDEX VALUES (1013, 'KILL.PNG');
INSERT INTO MAP_INDEX VALUES (1016, 'LAGU.PNG');
INSERT INTO MAP_INDEX VALUES (1018, 'HERG.PNG');
INSERT INTO MAP_INDEX VALUES (1021, 'GBHE.PNG');
INSERT INTO MAP_INDEX VALUES (1022, 'OSPR.PNG');
INSERT INTO MAP_INDEX VALUES (1024, 'COHA.PNG');
INSERT INTO MAP_INDEX VALUES (1025, 'SSHA.PNG');
INSERT INTO MAP_INDEX VALUES (1026, 'BAEA.PNG');
INSERT INTO MAP_INDEX VALUES (1027, 'RTHA.PNG');
INSERT INTO MAP_INDEX VALUES (1031, 'EABL.PNG');
INSERT INTO MAP_INDEX VALUES (1033, 'NOCA.PNG');

INSERT INTO SONG_INDEX VALUES (1003, 'CANG.WAV', 'DS');
INSERT INTO SONG_INDEX VALUES (1008, 'MODO.WAV', 'MG');
INSERT INTO SONG_INDEX VALUES (1009, 'CWWI.WAV', 'PA');
INSERT INTO SONG_INDEX VALUES (1013, 'KILL.WAV', 'TV');
INSERT INTO SONG_INDEX VALUES (1016, 'LAGU.WAV', 'DS');
INSERT INTO SONG_INDEX VALUES (1027, 'RTHA.WAV', 'MG');
INSERT INTO SONG_INDEX VALUES (1030, 'CARW.WAV', 'PA');
INSERT INTO SONG_INDEX VALUES (1033, 'NOCA.WAV', 'TV');
INSERT INTO SONG_INDEX VALUES (1031, 'EABL.MID', 'DS');
INSERT INTO SONG_INDEX VALUES (1021, 'GBHE.AVI', 'TV');
INSERT INTO SONG_INDEX VALUES (1026, 'BAEA.SND', 'MG');
