// Breaking a text into lines, by the desktop's rules (frontends/desktop/
// TextLayout.cpp): lines end at '\n' and, when wrapping, before the word that
// would pass the width; a word wider than a line is cut between characters.
// Indices are UTF-16 units of the string.

function nextChar(s, i) {
  const c = s.charCodeAt(i);
  return c >= 0xd800 && c < 0xdc00 && i + 1 < s.length ? i + 2 : i + 1;
}

function paragraph(text, begin, end, wrap, maxWidth, measure, out) {
  const width = (b, e) => measure(text.slice(b, e));
  if (!wrap || maxWidth <= 0) {
    out.push({ begin, end, width: width(begin, end) });
    return;
  }
  let start = begin;
  for (;;) {
    let lineEnd = start, i = start, any = false;
    while (i < end) {
      let wordEnd = i;
      while (wordEnd < end && text[wordEnd] === ' ') ++wordEnd;
      while (wordEnd < end && text[wordEnd] !== ' ') ++wordEnd;
      if (any && width(start, wordEnd) > maxWidth) break;
      if (!any && width(start, wordEnd) > maxWidth) {
        let cut = nextChar(text, start);
        while (cut < wordEnd) {
          const next = nextChar(text, cut);
          if (width(start, next) > maxWidth) break;
          cut = next;
        }
        lineEnd = cut;
        any = true;
        break;
      }
      lineEnd = i = wordEnd;
      any = true;
    }
    let trimmed = lineEnd;
    while (trimmed > start && text[trimmed - 1] === ' ') --trimmed;
    out.push({ begin: start, end: trimmed, width: width(start, trimmed) });
    start = lineEnd;
    while (start < end && text[start] === ' ') ++start;
    if (start >= end) return;
  }
}

export function breakLines(text, wrap, maxWidth, measure) {
  const out = [];
  let begin = 0;
  for (;;) {
    const nl = text.indexOf('\n', begin);
    const end = nl < 0 ? text.length : nl;
    let e = end;
    if (e > begin && text[e - 1] === '\r') --e;
    paragraph(text, begin, e, wrap, maxWidth, measure, out);
    if (nl < 0) break;
    begin = nl + 1;
  }
  return out;
}
