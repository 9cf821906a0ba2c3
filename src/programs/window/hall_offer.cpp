/*
 * Decides whether a finished run is offered to a hall, and puts the hall's answer into the
 * player's language. An offer goes through the seam in a fixed order: ask, then send, then tell,
 * with the answer worded in between. The wording is a function of its own, so that the command
 * line's submission tells the same outcome in the same words. Nothing is kept between calls.
 */
#include "programs/window/hall_offer.h"

#include "programs/window/both_languages.h"

namespace pelzak::sdl {

namespace {
constexpr Words title{"Pelzak: hall of fame", "Pelzak: galeria sław"};
}

// The seam's functions are called unchecked, and an empty std::function throws, so all three must
// be set. The result sent means only that sending was tried: it is returned for a refusal and an
// unreachable hall too.
HallOffer offer_best_run(Language language, const std::string& hall_url, const BestRun& run,
                         const HallOfferSeam& seam) {
    if (hall_url.empty() || !run.new_best || run.replay.empty()) return HallOffer::not_offered;
    PlayerMessage question{
        in(language, title),
        in(language, {"A new best score! Send this run to the hall of fame?\n",
                      "Nowy najlepszy wynik! Wysłać tę grę do galerii sław?\n"}) +
            hall_url + "\n" + in(language, {"Name: ", "Imię: "}) + run.name,
        "", false};
    if (!seam.ask(question)) return HallOffer::declined;
    seam.tell(
        hall_answer_message(language, seam.send(run.name, run.replay, run.token), run.replay_file));
    return HallOffer::sent;
}

PlayerMessage hall_answer_message(Language language, const HallAnswer& answer,
                                  const std::string& replay_file) {
    // The hall's own sentence starts as the technical part; only an accepted run, whose text
    // already says everything, clears it.
    PlayerMessage m{in(language, title), "", answer.message, false};
    switch (answer.kind) {
        case HallAnswer::Kind::accepted:
            m.text = in(language, {"The hall of fame took the run: place ",
                                   "Galeria sław przyjęła grę: miejsce "}) +
                     std::to_string(answer.place) + in(language, {" on level ", " na poziomie "}) +
                     std::to_string(answer.level) + in(language, {", score ", ", wynik "}) +
                     std::to_string(answer.score) + ".";
            m.technical.clear();
            break;
        case HallAnswer::Kind::refused:
            m.text = in(language, {"The hall of fame did not take the run.",
                                   "Galeria sław nie przyjęła gry."});
            m.error = true;
            break;
        // Unlike a refusal, this outcome may change later, so the text names the replay's file and
        // the command that sends it again.
        case HallAnswer::Kind::unreachable:
            m.text = in(language, {"The run was not sent: the hall of fame cannot take it now.\n"
                                   "It is kept in ",
                                   "Gry nie wysłano: galeria sław nie może jej teraz przyjąć.\n"
                                   "Jest zapisana w "}) +
                     replay_file +
                     in(language, {"; 'pelzak --submit FILE' sends it later.",
                                   "; 'pelzak --submit PLIK' wyśle ją później."});
            m.error = true;
            break;
    }
    return m;
}

}  // namespace pelzak::sdl
