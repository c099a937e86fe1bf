/*
 * Builds the Feedback window's note and the message to send by plain string joining; the page
 * address exists once, as a constant that the note appends, so the two cannot disagree.
 */
#include "shell/feedback.h"

#include "shell/product_version.h"

const char* const kSuggestionsPage = "https://www.tarvel.example/site/suggestions.php";

std::string feedbackNote() {
  return std::string("We would like to hear your ideas and suggestions for Folvo.\n"
                     "Folvo sends nothing over the network itself: type your suggestion below, copy it, and "
                     "send it (no name needed) through the suggestions page of the Folvo project:\n") +
         kSuggestionsPage;
}

std::string feedbackMessage(const std::string& suggestion, float version) {
  return "Product: Folvo (" + aboutVersionText(version) + ")\nSuggestion:\n" + suggestion + "\n";
}
