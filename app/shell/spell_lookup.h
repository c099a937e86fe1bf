#pragma once
// The toolkit's word lookup as the application answers it (its
// checkWordCallback, handed to the toolkit at start-up): the shared spell
// checker of the user's data folder and the preferred language, made (or
// reused) for each word and released again.

// Nonzero when the spell checker knows `word` (no option flags); 0 when it
// does not, or when no checker can be made for the language.
int checkWordCallback(const char16_t* word);

// Closes the shared checker at exit, saving the personal word lists.
void appCloseSpellChecker();
