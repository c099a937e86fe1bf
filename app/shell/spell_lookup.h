#pragma once
// What the toolkit asks of the application (its calls table: the current
// document, the page its view shows, and the spell checker), registered at
// start-up, with the toolkit's word lookup.

// Registers the application's answers with the toolkit.
void installToolkitCalls();

// Nonzero when the shared spell checker of the user's data folder and the
// preferred language knows `word` (made or reused for each word and
// released again); 0 when it does not, or when no checker can be made.
int appSpellCheckWord(const char16_t* word);

// Closes the shared checker at exit, saving the personal word lists.
void appCloseSpellChecker();
