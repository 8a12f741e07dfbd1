/*
 * Holds the plans that PlanControlStates makes for the state numbers -1 to 23 against the
 * expectation tables. Situations() builds inputs by copying a few base cases and changing single
 * fields, then passes each one through AddViewVariants to get the list both tests walk. One test
 * applies the rule for follower views, the other compares the enabled, shown and label settings of
 * every control in the tables. The trace text names the situation and the state, since one failing
 * line can stem from many combinations.
 */
#include "ControlStateTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Situations that turn every conditional sign both ways.
std::vector<std::pair<const char*, ControlStateInputs>> Situations()
{
    std::vector<std::pair<const char*, ControlStateInputs>> out;
    ControlStateInputs bare;
    bare.shownFileType = "JPG";
    out.push_back({"bare", bare});

    // Most later cases copy busy, so a field changed here also changes hint, undo, awaited,
    // cleared and held.
    ControlStateInputs busy = bare;
    busy.masterFolderEntries = 2;
    busy.captionsEntries = 3;
    busy.listEntries = 6;
    busy.captionEmpty = false;
    busy.prefixEmpty = false;
    busy.emailCountEmpty = false;
    busy.remoteReachable = true;
    busy.allSelected = true;
    // With six entries the indexes run from 0 to 5, so a selection from 2 to 3 leaves room on both
    // sides. The hint case below uses 0 to 5 to touch both ends.
    busy.firstSelectedIndex = 2;
    busy.lastSelectedIndex = 3;
    busy.jpgEditor = "gimp";
    busy.rawType = "CR2";
    busy.rawEditor = "darktable";
    out.push_back({"busy", busy});

    ControlStateInputs hint = busy;
    hint.captionEmpty = true;
    // prefixEmpty stays false from busy, so only this flag tells the hint text from a prefix that
    // was typed.
    hint.prefixIsHint = true;
    hint.listInNameOrder = false;
    hint.firstSelectedIndex = 0;
    hint.lastSelectedIndex = 5;
    out.push_back({"prefix hint, by date, edges", hint});

    ControlStateInputs prefixOnly = bare;
    prefixOnly.prefixEmpty = false;
    // One entry in each list lies between the defaults of bare and the larger counts of busy.
    prefixOnly.masterFolderEntries = 1;
    prefixOnly.captionsEntries = 1;
    prefixOnly.listEntries = 1;
    out.push_back({"typed prefix", prefixOnly});

    ControlStateInputs undo = busy;
    undo.renameUndoOffered = true;
    undo.allSelected = false;
    out.push_back({"rename to undo", undo});

    ControlStateInputs undoByDate = undo;
    undoByDate.listInNameOrder = false;
    out.push_back({"rename to undo, by date", undoByDate});

    ControlStateInputs awaited = busy;
    awaited.firstPictureAwaited = true;
    out.push_back({"first picture awaited", awaited});

    ControlStateInputs cleared = busy;
    cleared.pictureViewsCleared = true;
    out.push_back({"picture views cleared", cleared});

    // Takes its input by value, so busy and bare themselves stay unchanged for the cases that
    // follow.
    const auto looking = [](ControlStateInputs in) {
        in.searchTextEmpty = false;
        in.collectionShown = true;
        return in;
    };
    out.push_back({"search text and a collection", looking(busy)});
    out.push_back({"search text and a collection, nothing else", looking(bare)});

    ControlStateInputs held = looking(busy);
    held.masterFolderHeld = true;
    out.push_back({"master folder held", held});

    ControlStateInputs heldBare = bare;
    heldBare.masterFolderHeld = true;
    out.push_back({"master folder held, nothing else", heldBare});

    ControlStateInputs rawEditorOnly = bare;
    rawEditorOnly.rawType = "CR2";
    rawEditorOnly.rawEditor = "darktable";
    out.push_back({"raw editor only", rawEditorOnly});

    // Only what AddViewVariants puts in here reaches the tests, so a new situation must be pushed
    // to out before this loop.
    std::vector<std::pair<const char*, ControlStateInputs>> cases;
    for (const auto& [name, in] : out)
        AddViewVariants(cases, name, in, true, true);
    return cases;
}

} // namespace

// Whatever a state's branches enable, a view of follower files leaves every control that
// renames or moves a listed file off, but the rename of a type view's own files selected alone
// and the renumbering of a type view that lists one.
TEST(ControlStates, AFollowerViewRenamesOrMovesNoFollower)
{
    for (const auto& [name, in] : Situations()) {
        if (!IsFollowerView(in))
            continue;
        for (int state = -1; state <= 23; ++state) {
            SCOPED_TRACE(wxString::Format("%s, state %d", name, state).ToStdString());
            const std::map<int, ControlSetting> plan =
                PlanControlStates(static_cast<ControlState>(state), in);
            for (int id : ListedFileChangeControls()) {
                const auto found = plan.find(id);
                // A control that the plan omits, or lists without an enabled value, passes: only
                // an explicit true has to be justified.
                if (found == plan.end() || !found->second.enabled.value_or(false))
                    continue;
                const bool allowed =
                    IsTypeView(in) && ((id == ID_RENAME_BUTTON && in.onlyOwnFilesSelected) ||
                                       (id == ID_RENUMBER_BUTTON && in.ownFileListed));
                EXPECT_TRUE(allowed) << "control " << id << " is usable";
            }
        }
    }
}

TEST(ControlStates, EveryStateFollowsTheTables)
{
    const std::vector<int> ids = TableControlIds();
    for (const auto& [name, in] : Situations()) {
        for (int state = -1; state <= 23; ++state) {
            SCOPED_TRACE(wxString::Format("%s, state %d", name, state).ToStdString());
            const std::map<int, ControlSetting> plan =
                PlanControlStates(static_cast<ControlState>(state), in);
            // The loop over ids below would never look at a planned control that the tables lack,
            // so the plan is checked in this direction first.
            for (const auto& entry : plan)
                EXPECT_NE(std::find(ids.begin(), ids.end(), entry.first), ids.end())
                    << "control " << entry.first << " is in no table";
            for (int id : ids) {
                const ExpectedControl expected = *ExpectedFor(id, state, in);
                const auto found = plan.find(id);
                // A control absent from the plan is compared as a default ControlSetting, so
                // omitting it and planning nothing for it count as the same.
                const ControlSetting setting = found == plan.end() ? ControlSetting{} : found->second;
                EXPECT_EQ(setting.enabled, expected.enabled) << "enabled of " << id;
                EXPECT_EQ(setting.shown, expected.shown) << "shown of " << id;
                // Checked for every control and state, so a label set on another control, or on
                // this one outside states 5 and 7, fails as well.
                const bool relabels = id == ID_SELECT_ALL_BUTTON && (state == 5 || state == 7);
                EXPECT_EQ(setting.label.has_value(), relabels) << "label of " << id;
                if (relabels) {
                    EXPECT_EQ(*setting.label, "Select all");
                }
            }
        }
    }
}
