// The offer after a run: asked only for a new best with a hall set, sent only on a yes, with the
// run's own name, replay and token, and the hall's answer told in the player's words.
#include "programs/window/hall_offer.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelzak::sdl {
namespace {

// Plays the player and the hall for one offer: it gives the prepared answers and records each
// question, sending and message, so a test can check what happened and how often.
struct Boxes {
    bool answer_yes = false;
    HallAnswer hall_answer;
    std::vector<PlayerMessage> asked;
    std::vector<PlayerMessage> told;
    struct Sent {
        std::string name, replay;
        std::optional<std::string> token;
    };
    std::vector<Sent> sent;

    // The three callbacks hold a pointer to this object, so it must stay in place and outlive the
    // seam it returns.
    HallOfferSeam seam() {
        return {[this](const PlayerMessage& q) {
                    asked.push_back(q);
                    return answer_yes;
                },
                [this](const std::string& name, const std::string& replay,
                       const std::optional<std::string>& token) {
                    sent.push_back({name, replay, token});
                    return hall_answer;
                },
                [this](const PlayerMessage& m) { told.push_back(m); }};
    }
};

// A run with everything an offer needs; a test then spoils the one field it is about.
BestRun new_best() {
    BestRun run;
    run.new_best = true;
    run.replay = "pelzak-replay 1\n...";
    run.replay_file = "replays/best.pzr";
    run.token = "pz1.1.2.3.4";
    run.name = "Łukasz";
    return run;
}

// Place, level and score are filled in for every kind, but only a refusal carries a message.
HallAnswer answer(HallAnswer::Kind kind) {
    HallAnswer a;
    a.kind = kind;
    a.place = 3;
    a.level = 5;
    a.score = 120;
    a.message = kind == HallAnswer::Kind::refused ? "The run departs from its replay." : "";
    return a;
}

// One offer: the conditions it starts from, the outcome expected and, when the run is sent, words
// the player must be shown.
struct OfferCase {
    const char* name;
    std::string hall;
    bool new_best;
    bool yes;
    HallAnswer::Kind hall_answer;
    HallOffer outcome;
    const char* told;  // a part of what the player is told; empty: nothing
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class Offer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(Offer, AsksOnlyForANewBestAndSendsOnlyOnYes) {
    const OfferCase& c = GetParam();
    Boxes boxes;
    boxes.answer_yes = c.yes;
    // Set for every row, though it is used only if the run is really sent.
    boxes.hall_answer = answer(c.hall_answer);
    BestRun run = new_best();
    run.new_best = c.new_best;
    EXPECT_EQ(offer_best_run(Language::english, c.hall, run, boxes.seam()), c.outcome);
    // Declining still means that the question was put once; only not_offered means that no box
    // appeared.
    const bool asked = c.outcome != HallOffer::not_offered;
    // Stops the test on a wrong count, because the next check reads the first element.
    ASSERT_EQ(boxes.asked.size(), asked ? 1U : 0U);
    if (asked) {
        EXPECT_NE(boxes.asked[0].text.find("Name: Łukasz"), std::string::npos);
    }
    // After a no, as when nothing was asked, the run must not leave and no further message may
    // follow.
    if (c.outcome != HallOffer::sent) {
        EXPECT_TRUE(boxes.sent.empty());
        EXPECT_TRUE(boxes.told.empty());
        return;
    }
    ASSERT_EQ(boxes.sent.size(), 1U);
    EXPECT_EQ(boxes.sent[0].name, "Łukasz");
    EXPECT_EQ(boxes.sent[0].replay, run.replay);
    EXPECT_EQ(boxes.sent[0].token, run.token);
    ASSERT_EQ(boxes.told.size(), 1U);
    const PlayerMessage& told = boxes.told[0];
    // The expected words may stand in either part of the message. The line break between the parts
    // keeps a match from running across the join.
    EXPECT_NE((told.text + "\n" + told.technical).find(c.told), std::string::npos)
        << told.text << "\n"
        << told.technical;
    // Anything but an acceptance is shown as an error, a refusal as much as an unreachable hall.
    EXPECT_EQ(told.error, c.hall_answer != HallAnswer::Kind::accepted);
}

const std::string hall = "http://127.0.0.1:8080";

// The two rows that must not ask still have a player who would say yes, so a question put by
// mistake would lead to a sending and be noticed. The accepted row's words come from the numbers
// set in answer: place 3, level 5, score 120.
INSTANTIATE_TEST_SUITE_P(
    HallOffer, Offer,
    ::testing::Values(OfferCase{"no_hall", "", true, true, HallAnswer::Kind::accepted,
                                HallOffer::not_offered, ""},
                      OfferCase{"no_new_best", hall, false, true, HallAnswer::Kind::accepted,
                                HallOffer::not_offered, ""},
                      OfferCase{"declined", hall, true, false, HallAnswer::Kind::accepted,
                                HallOffer::declined, ""},
                      OfferCase{"accepted", hall, true, true, HallAnswer::Kind::accepted,
                                HallOffer::sent, "place 3 on level 5, score 120"},
                      OfferCase{"refused", hall, true, true, HallAnswer::Kind::refused,
                                HallOffer::sent, "The run departs from its replay."},
                      OfferCase{"unreachable", hall, true, true, HallAnswer::Kind::unreachable,
                                HallOffer::sent, "pelzak --submit"}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

// The player's answer is left at no, so the offer ends after its question and only the question's
// language is checked.
TEST(HallOffer, AsksInPolishWhereThePlayerIsPolish) {
    Boxes boxes;
    offer_best_run(Language::polish, hall, new_best(), boxes.seam());
    ASSERT_EQ(boxes.asked.size(), 1U);
    EXPECT_NE(boxes.asked[0].text.find("Wysłać"), std::string::npos) << boxes.asked[0].text;
}

// What the hall says, as the client reads it: a refusal's reason kept, a hall that cannot take
// the run now or an answer that is not a hall's both asking to send it later.
TEST(HallAnswerReading, TellsAcceptedRefusedAndUnreachableApart) {
    if (!hall_client_built()) GTEST_SKIP() << "built without the hall's client";
    const HallAnswer taken = read_hall_answer(
        201, R"({"accepted":true,"id":7,"place":2,"score":40,"level":5,"name":"Ala"})");
    EXPECT_EQ(taken.kind, HallAnswer::Kind::accepted);
    EXPECT_EQ(taken.place, 2);
    EXPECT_EQ(taken.score, 40);
    const HallAnswer refused = read_hall_answer(
        409, R"({"accepted":false,"reason":"known","message":"Already in the hall."})");
    EXPECT_EQ(refused.kind, HallAnswer::Kind::refused);
    EXPECT_EQ(refused.reason, "known");
    // The body says accepted false just as the refusal above does, yet a busy hall with status 503
    // must count as unreachable, so that the run can be sent later.
    EXPECT_EQ(read_hall_answer(503, R"({"accepted":false,"reason":"busy","message":"x"})").kind,
              HallAnswer::Kind::unreachable);
    // A success status is not enough: a body that is not the hall's JSON counts as unreachable.
    EXPECT_EQ(read_hall_answer(200, "<html>a proxy's page</html>").kind,
              HallAnswer::Kind::unreachable);
    // The accepted field must be a real boolean; the string "yes" does not pass for true, even
    // with status 201.
    EXPECT_EQ(read_hall_answer(201, R"({"accepted":"yes"})").kind, HallAnswer::Kind::unreachable);
}

}  // namespace
}  // namespace pelzak::sdl
