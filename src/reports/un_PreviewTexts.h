#pragma once
// The report preview's and the report designer's own texts in the user's language: at
// start-up, once the translation system is ready, every English text of both windows is
// translated and kept for the windows opened later.

class IdocTranslator;

// Translates every text of the preview with the translator (nil: the English texts stay).
void TranslatePreviewTexts(IdocTranslator *Translator);
