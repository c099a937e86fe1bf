// Roles (entities) and story schemes in the toolkit record: the defaults,
// the limits, the scheme pass and the roles of a tagged document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/driver/page_analyse.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/services/analysis_services.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin_layers.h"
#include "doc/annotitems/annot_item_services.h"
#include "doc/model/document_open.h"
#include "export/macro/srep.h"
#include "export/roles/entity.h"
#include "export/roles/proforma.h"
#include "export/roles/scheme.h"
#include "export_record.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

using Roles = ExportRecordTest;

// The references of a scheme, first to last in the list, as "Name*".
std::string references(int proForma) {
  std::string text;
  for (const Scheme* scheme = proFormaGetScheme(proForma); scheme; scheme = scheme->next) {
    text += text.empty() ? "" : " ";
    text += entityGetName(scheme->entity);
    // The modifier is an index into these four characters, so it must be 0 to 3; kSchemeOne, a
    // macro without a sign, prints as "1".
    text += "?1*+"[scheme->modifier];
  }
  return text;
}

// Both texts of a role, parted by "|": a role without texts gives just "|". The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::string opening(int id) {
  const char16_t* open = nullptr;
  const char16_t* close = nullptr;
  EXPECT_EQ(entityGetTexts(id, &open, &close), 0);
  return utf8(open ? open : u"") + "|" + utf8(close ? close : u"");
}

TEST_F(Roles, DefaultRolesAndTheStoryScheme) {
  struct Role {
    const char* name;
    int colour, mergeable, plain, caption;
  };
  // The position in this table is the role's id, and other tests here use these numbers directly:
  // 5 is Byline, 6 is Caption.
  const Role roles[] = {{"Any", 0, 0, 0, 0},        {"Text", 0xA0, 1, 1, 0},      {"Headline", 0xD00000, 0, 0, 0},
                        {"BreakOut", 0xD05000, 0, 0, 0}, {"SubHead", 0xD05000, 0, 0, 0}, {"Byline", 0xD000, 0, 0, 0},
                        {"Caption", 0xD030D0, 0, 0, 1}, {"Photo", 0, 0, 0, 0}};
  ASSERT_EQ(trvGetEntityCount(), 8);
  for (int id = 0; id < 8; ++id) {
    SCOPED_TRACE(roles[id].name);
    EXPECT_STREQ(entityGetName(id), roles[id].name);
    const Entity* entity = trvGetRavlin()->entities[id];
    EXPECT_EQ(entity->colour, roles[id].colour);
    EXPECT_EQ(entityIsMergeable(id), roles[id].mergeable);
    EXPECT_EQ(entityIsPlain(id), roles[id].plain);
    EXPECT_EQ(entityGetCaptionFlag(id), roles[id].caption);
  }
  // Creating a name that exists gives its id and adds no role.
  EXPECT_EQ(entityCreate("Caption"), 6);
  EXPECT_EQ(entityFindByName("Byline"), 5);
  // Names are looked up with their case, and a name not found gives 0, the id of "Any".
  // trvEntityIndex differs: it answers -1.
  EXPECT_EQ(entityFindByName("byline"), 0);
  ASSERT_EQ(trvGetProFormaCount(), 1);
  EXPECT_STREQ(proFormaGetName(0), "Story");
  // The list runs from the scheme's last role macro to its first.
  EXPECT_EQ(references(0), "Photo* Text* Byline1 SubHead* Headline*");
  EXPECT_EQ(trvGetProFormaId(), -1);
  EXPECT_EQ(trvGetSchemeMode(), 0);
}

TEST_F(Roles, NoRoleAndRangesOfTheTests) {
  // An id without a role counts as plain and not mergeable, whether it is kEntityNone, past the
  // last role or negative.
  EXPECT_EQ(entityIsPlain(kEntityNone), 1);
  EXPECT_EQ(entityIsMergeable(kEntityNone), 0);
  EXPECT_EQ(entityIsMergeable(100), 0);
  EXPECT_EQ(entityIsPlain(-1), 1);
  EXPECT_EQ(entityGetName(8), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Entity id out of range");
  EXPECT_EQ(entitySetColour(8, 1), kErrOutOfRange);
  EXPECT_TRUE(entityIsPhoto(7));
  // A photo role is known by its whole name in any case: "PHOTO" is one, "Photos" is not.
  const int photos = entityCreate("PHOTO");
  EXPECT_TRUE(entityIsPhoto(photos));
  EXPECT_FALSE(entityIsPhoto(entityCreate("Photos")));
  EXPECT_TRUE(entityIsHeading(2));
  EXPECT_TRUE(entityIsHeading(4));
  EXPECT_TRUE(entityIsHeading(entityCreate("SubHEADING")));
  EXPECT_FALSE(entityIsHeading(1));
  EXPECT_TRUE(entityIsByline(5));
  EXPECT_TRUE(entityIsBody(1));
  EXPECT_TRUE(entityIsBody(entityCreate("TableBody")));
  EXPECT_FALSE(entityIsBody(0));
  EXPECT_FALSE(entityIsHeading(kEntityNone));
}

TEST_F(Roles, RoleIdsStopAt998AndNeverGive255) {
  std::vector<int> ids;
  // The loop ends only when entityCreate refuses, so the limit itself is under test.
  for (int i = 0;; ++i) {
    const int id = entityCreate(("role" + std::to_string(i)).c_str());
    if (id < 0) break;
    ids.push_back(id);
  }
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many entities");
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), 8);
  EXPECT_EQ(ids.back(), kEntityMaxId);
  for (int id : ids) ASSERT_NE(id, kEntityNone);
  // Ids 8 to 998 are 991 numbers; leaving out 255 makes 990, which is 998 - 8.
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kEntityMaxId - 8));
  // The empty id 255 is no role to any lookup, and clearing passes it over.
  EXPECT_EQ(entityGetName(kEntityNone), nullptr);
  // role246 gets 8 + 246 = 254. The next would be 255, which is passed over, so role247 gets 256
  // and later ids are one higher.
  EXPECT_EQ(trvEntityIndex("role246"), 254);
  EXPECT_EQ(trvEntityIndex("role247"), 256);
  // Role 300 lies beyond the gap: its texts are emptied only if clearing goes on after 255.
  EXPECT_EQ(entitySetTexts(300, "a", "", "b", 0), 0);
  EXPECT_EQ(entitiesClearAll(), 0);
  EXPECT_EQ(opening(300), "|");
}

TEST_F(Roles, SchemesStopAt49) {
  // Starts at 1 because "Story" already holds id 0.
  for (int i = 1; i < kProFormaMax; ++i) ASSERT_EQ(proFormaCreate(("scheme" + std::to_string(i)).c_str()), i);
  // A name that exists is still answered with its id when the table is full.
  EXPECT_EQ(proFormaCreate("scheme1"), 1);
  EXPECT_EQ(proFormaCreate("one too many"), -1);
  EXPECT_EQ(trvGetError(), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Too many proFormas");
  EXPECT_EQ(proFormaGetName(kProFormaMax), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "ProForma id out of range");
  EXPECT_EQ(proFormaGetScheme(-1), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Invalid proforma id");
}

TEST_F(Roles, SchemePassListsRolesOfTextsAndRoleTexts) {
  const int quote = entityCreate("PullQuote");
  ASSERT_EQ(entitySetTexts(quote, "<q>[Byl?]", "", "[PullQuote]</q>", 0), 0);
  const int scheme = proFormaCreate("Feature");
  // Macros may shorten a role's name: "Head" finds Headline, "Pull" PullQuote and "Byl" Byline.
  // "[[" stands for a plain bracket, so "[[not a role]" lists nothing. New references go to the
  // front of the list, which therefore reads backwards from this text.
  ASSERT_EQ(proFormaSetText(scheme, "[Head+] some text [Pull*] [[not a role] [*]"), 0);
  ASSERT_EQ(schemesInit(), 0);
  // "[*]" is Any; the quote's own texts add their roles after it (the quote
  // naming itself is not expanded again).
  EXPECT_EQ(references(scheme), "Any* PullQuote1 Byline? PullQuote* Headline+");
  EXPECT_EQ(references(0), "Photo* Text* Byline1 SubHead* Headline*") << "passed again, not doubled";
  const int broken = proFormaCreate("Broken");
  ASSERT_EQ(proFormaSetText(broken, "[Text*][Unknown]"), 0);
  EXPECT_EQ(schemesInit(), kErrUnknownMacro);
  EXPECT_STREQ(trvGetErrorMsg(), "Scheme failed in 'Broken'; Unknown macro encountered: Unknown\n");
  // A failed pass must also leave the record at rest, with scheme mode off and no scheme active.
  EXPECT_EQ(trvGetSchemeMode(), 0);
  EXPECT_EQ(trvGetProFormaId(), -1);
}

TEST_F(Roles, RoleTextsNamingRolesManyTimesAreListedOnce) {
  // Twenty roles, each naming the next three times: listed naively, the
  // pass would expand 3^16 texts.
  for (int i = 0; i < 20; ++i) {
    // The closing "x" keeps the names apart: as macros may be shortened, "Chain1" could also mean
    // Chain10.
    const int id = entityCreate(("Chain" + std::to_string(i) + "x").c_str());
    const std::string next = "[Chain" + std::to_string(i + 1) + "x]";
    // Two references in the opening text and one in the closing text. The last role names
    // Chain20x, which does not exist; the pass succeeds because it stops at 16 roles deep and
    // never reads that text.
    ASSERT_EQ(entitySetTexts(id, (next + next).c_str(), "", next.c_str(), 0), 0);
  }
  const int scheme = proFormaCreate("Chained");
  ASSERT_EQ(proFormaSetText(scheme, "[Chain0x][Chain0x]"), 0);
  ASSERT_EQ(schemesInit(), 0);
  int references = 0;
  for (const Scheme* at = proFormaGetScheme(scheme); at; at = at->next) ++references;
  // Each macro lists itself and, 16 roles deep, three references of the next role.
  EXPECT_EQ(references, 2 * (1 + 3 * 16));
}

TEST_F(Roles, ResettingTheItemMarksResetsTheActiveSchemesCounts) {
  Scheme* scheme = proFormaGetScheme(0);
  ASSERT_TRUE(scheme);
  scheme->count = 3;
  // Set by hand, because the reset works on the active scheme and none is active at the start.
  trvGetRavlin()->activeProForma = 0;
  EXPECT_EQ(trvResetDItemMarks(), 0);
  EXPECT_EQ(scheme->count, 0);
  // Story refers to Byline (5) without a sign and does not name Caption (6), so the second search
  // finds nothing.
  EXPECT_EQ(schemeFind(scheme, 5)->modifier, kSchemeOne);
  EXPECT_EQ(schemeFind(scheme, 6), nullptr);
}

// A tagged document whose structure names roles, among them crafted ones.
class StructureRoles : public Roles {
 protected:
  // Opens a document whose structure tree holds the given elements; `tags` goes into an array, so
  // it may list several. The result can be null, which callers must check, and they close the
  // document and remove its folder.
  FPDoc* open(const std::string& tags) {
    path_ = scratchDir("StructureRoles") / "tagged.pdf";
    parsePageBuilder("")
        .object(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 5 0 R >>")
        .object(5, "<< /Type /StructTreeRoot /K [" + tags + "] >>")
        .write(path_);
    FPDoc* doc = fpDocOpen(path_.string().c_str());
    EXPECT_TRUE(doc) << trvGetErrorMsg();
    return doc;
  }
  std::filesystem::path path_;
};

TEST_F(StructureRoles, TagNamesBecomeRolesWrittenLiterally) {
  // In a PDF name, #5B, #20, #27 and #5D are "[", a blank, "'" and "]", and #3C and #3E are "<"
  // and ">". The first name thus looks like an include macro, the second like markup.
  FPDoc* doc = open("<< /S /Section /K [<< /S /a#5BINCLUDE#20#27x#27#5D /K 0 >> << /S /Caption /K 0 >>] >> "
                    "<< /S /b#3Cscript#3E /K 0 >>");
  ASSERT_TRUE(doc);
  ASSERT_EQ(entitiesFromStructure(doc), 0);
  const int crafted = trvEntityIndex("a[INCLUDE 'x']");
  ASSERT_GT(crafted, 7);
  // In the texts the opening bracket is doubled, so that expanding gives one plain bracket, and
  // quotes and angle brackets become "_". The role's name itself keeps its characters, as the
  // lookup above shows.
  EXPECT_EQ(opening(crafted), "<a[[INCLUDE _x_]>\r\n|</a[[INCLUDE _x_]>\r\n");
  EXPECT_EQ(opening(trvEntityIndex("b<script>")), "<b_script_>\r\n|</b_script_>\r\n");
  EXPECT_EQ(opening(trvEntityIndex("Section")), "<Section>\r\n|</Section>\r\n");
  EXPECT_EQ(opening(6), "|") << "a role that exists keeps its texts";
  // Expanded, the crafted role's text is the name itself, no macro.
  const char16_t* open = nullptr;
  const char16_t* close = nullptr;
  ASSERT_EQ(entityGetTexts(crafted, &open, &close), 0);
  // `length` goes in as the room in the buffer and comes back as the length of the text; a length
  // too great would show "#" in the result.
  std::u16string out(64, u'#');
  int length = 64;
  ASSERT_EQ(srepExpand(trvGetRavlin()->srep, out.data(), &length, open, nullptr), 0) << trvGetErrorMsg();
  EXPECT_EQ(utf8(out.substr(0, static_cast<std::size_t>(length))), "<a[INCLUDE _x_]>\r\n");
  fpDocClose(doc);
  std::filesystem::remove_all(path_.parent_path());
}

// The export starts a page range by the statistics pass over its pages,
// which makes the roles of a tagged document's structure.
TEST_F(StructureRoles, AnalysingThePagesMakesTheStructuresRoles) {
  while (ravlinIsStarted()) ravlinTerm();
  // Both joins are made while the toolkit is stopped, before ravlinInit starts it again.
  ASSERT_EQ(trvAnalysisJoinToolkit(), 0);
  ASSERT_EQ(trvDocJoinToolkit(), 0);
  ASSERT_EQ(ravlinInit(nullptr, nullptr, nullptr, nullptr), 0) << trvGetErrorMsg();
  FPDoc* doc = open("<< /S /Chapter /K [<< /S /Verse /K 0 >> << /S /Caption /K 0 >>] >>");
  ASSERT_TRUE(doc);
  TRVDoc* layout = trvDocCreate(nullptr, 0, doc);
  ASSERT_TRUE(layout) << trvGetErrorMsg();
  // Opening the document and creating its layout make no roles yet; the analysis below does.
  EXPECT_EQ(trvEntityIndex("Verse"), -1);
  EXPECT_EQ(trvDocAnalysePages(layout, 0, 0, nullptr, 0), 0) << trvGetErrorMsg();
  EXPECT_EQ(opening(trvEntityIndex("Chapter")), "<Chapter>\r\n|</Chapter>\r\n");
  EXPECT_EQ(opening(trvEntityIndex("Verse")), "<Verse>\r\n|</Verse>\r\n");
  EXPECT_EQ(opening(6), "|") << "a role that exists keeps its texts";
  // The layout was created over the document, so it goes first.
  trvDocFree(layout);
  fpDocClose(doc);
  std::filesystem::remove_all(path_.parent_path());
  while (ravlinIsStarted()) ravlinTerm();
  // Undoes both joins, so that a later test in this process does not find the services still
  // there.
  trvJoinAnalysisServices(nullptr);
  trvJoinDocServices(nullptr);
}

}  // namespace
}  // namespace folvo::test
