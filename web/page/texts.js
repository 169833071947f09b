// Every text the page shows or says that is not the quiz's own: what pupils
// read, in French. The rules behind them (verdicts, scores, what a sheet is)
// are the engine's.
'use strict';
const PageTexts = (() => {
  const answers = (n) => n + (n > 1 ? ' réponses' : ' réponse');
  return Object.freeze({
    damaged: 'Ce quiz est endommagé.',
    notJudged: '?',
    pictureAlt: (n) => 'Image de la question ' + n,
    answerPictureAlt: (n) => 'Image de la réponse ' + n,
    zoomLabel: 'Image',
    enlarge: 'Agrandir : ',
    play: (film, n) => 'Jouer ' + (film ? 'le film' : "l'extrait") + ' ' + n,
    stop: 'Arrêter',
    playMark: '\u25B6',
    stopMark: '\u25A0',
    textBox: (shown, question) => 'Réponse à la question ' + shown + ' : ' + question,
    cell: (shown) => 'Question ' + shown,
    gridBox: (shown, answer, twoAnswers, column) =>
      'Question ' + shown + (twoAnswers ? ', réponse ' + answer : '') + (column ? ' : ' + column : ''),
    judge: 'Vérifier',
    judgeLabel: (box) => 'Vérifier : ' + box,
    questionLink: (shown, text) => 'Question ' + shown + (text ? ' : ' + text : ''),
    judged: (box, word, score, finished) => box + ' : ' + word + '. Score' + score +
      (finished ? '. Toutes les réponses sont données.' : ''),
    unkeepable: (characters, standIn) => 'Impossible à garder tel quel : ' + [...characters].join(' ') +
      '. La réponse est enregistrée et jugée avec « ' + standIn + ' » à la place.',
    boxFull: (max) => 'Case pleine : ' + max + ' caractères au plus.',
    notSheet: {
      empty: 'Ce fichier est vide : ce n’est pas une feuille de réponses.',
      notText: 'Ce fichier n’est pas une feuille de réponses : il ne contient pas que des lignes de texte.',
      tooManyLines: (lines, boxes) => 'Ce fichier n’est pas la feuille de réponses de ce quiz : il a ' + lines +
        ' lignes pour ' + boxes + ' cases.',
      noChoice: (line) => 'Ce fichier n’est pas la feuille de réponses de ce quiz : sa ligne ' + line +
        ' nomme un choix que la question n’a pas.',
    },
    unchanged: 'Vos réponses n’ont pas changé.',
    unreadable: 'Ce fichier ne peut pas être lu.',
    replaceTitle: 'Remplacer vos réponses ?',
    replaceQuestion: (found, boxes, current) => 'Ce fichier contient ' + answers(found) + ' pour ' + boxes +
      ' cases. ' + (current > 1 ? 'Elles remplaceront vos ' : 'Elles remplaceront votre ') + answers(current) +
      (current > 1 ? ' actuelles.' : ' actuelle.'),
    replace: 'Remplacer mes réponses',
    keep: 'Garder mes réponses',
    loaded: (filled, boxes) => 'Réponses chargées : ' + filled + ' sur ' + boxes + '.',
    withScore: (text, score) => text + ' Score' + score,
    undo: 'Annuler',
    undoLabel: 'Annuler le chargement et retrouver les réponses d’avant',
    undone: 'Chargement annulé : vos réponses d’avant sont revenues.',
    by: (creator) => 'Par : ' + creator,
    moreInstructions: 'Lire toute la consigne',
    lessInstructions: 'Replier la consigne',
    pupilMissing: 'Écris ton nom pour que ton professeur sache de qui sont ces résultats.',
    blanksLeft: (blanks, boxes) => (blanks > 1 ? blanks + ' cases sur ' + boxes + ' sont vides' : 'Une case sur ' +
      boxes + ' est vide') + '. Tu peux encore y répondre, ou rendre tes résultats tels quels.',
    handInAnyway: 'Rendre quand même',
    handedIn: (name) => 'Fichier « ' + name + ' » téléchargé : donne-le à ton professeur.',
  });
})();
