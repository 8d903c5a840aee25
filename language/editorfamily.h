#pragma once

// The kind of a language, from the FAMILY key of its definition file.
enum TEditorFamily { elNone, elBasic, elPROC, elParagraph, elPellory, elInstaller, elWeb, elXML, elPascal };
