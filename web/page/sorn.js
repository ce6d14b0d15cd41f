// The page of Sorn: sends the equation to POST /api/solve and shows the answer. Everything the user typed or the
// server sent is put into the page as text (textContent); step formulas are MathML parsed as XML and imported as
// elements, never as HTML.
'use strict';

(() => {
  const MATHML = 'http://www.w3.org/1998/Math/MathML';

  const $ = (id) => document.getElementById(id);
  const form = $('sorn-form');
  const field = $('sorn-text');
  const signs = $('signs');
  const message = $('message');
  const where = $('message-where');
  const uncut = $('message-uncut');
  const result = $('result');
  const stepsView = $('view-steps');
  const reportView = $('view-report');
  const report = $('report');
  const announce = $('announce');
  const tabs = [$('tab-steps'), $('tab-report')];
  const about = $('about');

  let reportText = '';
  let latest = 0; // the number of the latest request; an answer to an earlier one is dropped
  let chosenTab = null; // the tab the user picked, kept from one answer to the next
  let marked = null; // the part of the field a refusal marks, { start, end }, while it is marked

  // ---- The answer's parts as elements ----

  function element(name, className, text) {
    const node = document.createElement(name);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // Keeps only MathML elements and their presentation attributes: no element of another namespace (such as an
  // HTML script), no event handler, link, source or inline style.
  function cleanMath(node) {
    for (const attribute of Array.from(node.attributes)) {
      const name = attribute.name.toLowerCase();
      if (name.startsWith('on') || name.includes('href') || name === 'src' || name === 'style') {
        node.removeAttribute(attribute.name);
      }
    }
    for (const child of Array.from(node.children)) {
      if (child.namespaceURI === MATHML) cleanMath(child);
      else child.remove();
    }
  }

  // A <math> element from MathML markup, or null when the markup is not one well-formed MathML <math> element.
  // The markup is parsed as XML into a document of its own, where nothing runs, cleaned there, and only then
  // imported into the page.
  function mathFrom(markup) {
    if (typeof markup !== 'string' || markup === '') return null;
    const parsed = new DOMParser().parseFromString(markup, 'application/xml');
    const root = parsed.documentElement;
    if (!root || root.namespaceURI !== MATHML || root.localName !== 'math') return null;
    if (parsed.getElementsByTagNameNS('*', 'parsererror').length > 0) return null;
    cleanMath(root);
    return document.importNode(root, true);
  }

  // A formula: its MathML when that is usable, else its line as text.
  function formula(step, className) {
    const box = element('div', className);
    const math = mathFrom(step && step.MathML);
    if (math) box.append(math);
    else box.textContent = step && typeof step.Line === 'string' ? step.Line : '';
    return box;
  }

  function stepList(title, steps) {
    const part = element('section', 'part');
    part.append(element('h2', null, title));
    const list = element('ol', 'steps');
    for (const step of Array.isArray(steps) ? steps : []) {
      const item = element('li');
      if (step && typeof step.Caption === 'string' && step.Caption !== '') {
        item.append(element('p', 'caption', step.Caption));
      }
      item.append(formula(step, 'formula'));
      list.append(item);
    }
    part.append(list);
    return part;
  }

  function fillSteps(steps) {
    stepsView.replaceChildren();
    if (!steps || typeof steps !== 'object') {
      stepsView.append(element('p', 'no-steps', 'Dette svaret har ingen steg. Sjå rapporten.'));
      return false;
    }
    stepsView.append(stepList('Skaping', steps.Skaping), stepList('Rekning', steps.Rekning));
    const outcome = element('section', 'part');
    outcome.append(element('h2', null, 'Utfall'), formula(steps.Utfall, 'formula outcome'));
    const caption = uncutCaption(steps.Utfall);
    if (caption) outcome.append(element('p', 'uncut', caption));
    stepsView.append(outcome);
    return true;
  }

  // What x is without the cuts to three decimals, as the answer words it, when the cuts changed it; else ''.
  function uncutCaption(holder) {
    return holder && typeof holder.UncutCaption === 'string' ? holder.UncutCaption : '';
  }

  // The line after "Utfall:" in the report, such as "x=2".
  function outcomeLine(lines) {
    const at = lines.indexOf('Utfall:');
    return at >= 0 && at + 1 < lines.length ? lines[at + 1] : '';
  }

  // ---- Views ----

  function selectTab(tab, focus) {
    for (const each of tabs) {
      const selected = each === tab;
      each.setAttribute('aria-selected', String(selected));
      each.tabIndex = selected ? 0 : -1;
      $(each.getAttribute('aria-controls')).hidden = !selected;
    }
    if (focus) tab.focus();
  }

  for (const tab of tabs) {
    tab.addEventListener('click', () => {
      chosenTab = tab;
      selectTab(tab, false);
    });
    tab.addEventListener('keydown', (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      if (!step) return;
      event.preventDefault();
      chosenTab = tabs[(tabs.indexOf(tab) + step + tabs.length) % tabs.length];
      selectTab(chosenTab, true);
    });
  }

  // ---- Messages ----

  function showMessage(caption, text) {
    clearMark();
    $('message-caption').textContent = caption;
    $('message-text').textContent = text;
    uncut.hidden = true;
    uncut.textContent = '';
    message.hidden = false;
    field.setAttribute('aria-invalid', 'true');
  }

  function clearMessage() {
    clearMark();
    message.hidden = true;
    field.removeAttribute('aria-invalid');
  }

  // Marks the part of the sent text a refusal points at, characters Start to End (UTF-16 indices, End not
  // included): selected in the field, and shown under the message, where it stays when the focus moves on and
  // a screen reader finds it. Nothing is marked when the field no longer holds the text sent or the part is
  // not a part of it.
  function markPart(text, at) {
    if (!at || typeof at !== 'object' || field.value !== text) return;
    const start = at.Start;
    const end = at.End;
    if (!Number.isInteger(start) || !Number.isInteger(end) || start < 0 || start >= end || end > text.length) {
      return;
    }
    where.replaceChildren(text.slice(0, start), element('mark', null, text.slice(start, end)), text.slice(end));
    where.hidden = false;
    marked = { start, end };
    field.focus();
    field.setSelectionRange(start, end);
  }

  // Takes the mark away, and the field's selection with it while that is still the marked part.
  function clearMark() {
    if (!marked) return;
    if (field.selectionStart === marked.start && field.selectionEnd === marked.end) {
      field.setSelectionRange(marked.end, marked.end);
    }
    marked = null;
    where.hidden = true;
    where.replaceChildren();
  }

  // Under a failure or refusal that only the cuts to three decimals caused: what x is without them.
  function showUncut(answer) {
    const caption = uncutCaption(answer);
    if (!caption) return;
    uncut.textContent = caption;
    uncut.hidden = false;
  }

  // A failure's text ends with a full stop unless its last character is "." or comes before it.
  function withFullStop(text) {
    return text !== '' && text.charCodeAt(text.length - 1) > '.'.charCodeAt(0) ? text + '.' : text;
  }

  function showAnswer(answer, text) {
    switch (answer.Kind) {
      case 'Reported': {
        clearMessage();
        const lines = Array.isArray(answer.ReportLines) ? answer.ReportLines : [];
        reportText = lines.join('\n');
        report.textContent = reportText;
        const hasSteps = fillSteps(answer.Steps);
        selectTab(chosenTab || (hasSteps ? tabs[0] : tabs[1]), false);
        result.hidden = false;
        announce.textContent = 'Utfall: ' + outcomeLine(lines);
        return;
      }
      case 'Refused':
        showMessage('Feilmelding', answer.Text);
        markPart(text, answer.At);
        showUncut(answer);
        return;
      case 'Failed':
        showMessage('Sorn', withFullStop(answer.Text));
        showUncut(answer);
        return;
      default:
        showMessage('Sorn', 'Tenaren kunne ikkje svare: ' + String(answer.Text));
    }
  }

  // ---- Solving ----

  function keepInAddress(text) {
    const query = new URLSearchParams();
    query.set('sorn', text);
    if (signs.checked) query.set('valfrie', '1');
    history.replaceState(null, '', '?' + query.toString().replace(/\+/g, '%20'));
  }

  async function solve() {
    const text = field.value;
    const number = ++latest;
    clearMark();
    keepInAddress(text);
    let response;
    try {
      response = await fetch('/api/solve', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ Text: text, ShowOptionalSigns: signs.checked, Steps: true }),
      });
    } catch (error) {
      if (number === latest) showMessage('Sorn', 'Tenaren svarar ikkje.');
      return;
    }
    if (number !== latest) return;
    if (response.status === 413) return showMessage('Sorn', 'Sornet er for langt.');
    if (response.status === 503) return showMessage('Sorn', 'Tenaren har for mykje å gjere. Prøv igjen.');
    let answer;
    try {
      answer = await response.json();
    } catch (error) {
      return showMessage('Sorn', 'Tenaren svara med noko anna enn eit svar (' + response.status + ').');
    }
    if (number === latest) showAnswer(answer, text);
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    solve();
  });

  // Editing the equation takes a refusal's mark away; the message stays until the next answer.
  field.addEventListener('input', clearMark);

  // A character button appends its character at the end and leaves the caret there.
  for (const key of document.querySelectorAll('[data-char]')) {
    key.addEventListener('click', () => {
      clearMark();
      field.value += key.dataset.char;
      field.focus();
      field.setSelectionRange(field.value.length, field.value.length);
    });
  }

  // ---- Copying the report ----

  async function copyReport() {
    try {
      await navigator.clipboard.writeText(reportText);
    } catch (error) {
      // Without the clipboard interface (a page not served over HTTPS), copy the selected report text.
      const range = document.createRange();
      range.selectNodeContents(report);
      const selection = window.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      document.execCommand('copy');
      selection.removeAllRanges();
    }
    announce.textContent = 'Rapporten er kopiert.';
  }

  $('copy').addEventListener('click', copyReport);

  // ---- About ----

  $('about-open').addEventListener('click', () => about.showModal());

  // ---- An equation in the address is solved when the page opens ----

  const query = new URLSearchParams(location.search);
  if (query.has('sorn')) {
    field.value = query.get('sorn');
    signs.checked = query.get('valfrie') === '1';
    solve();
  }
})();
