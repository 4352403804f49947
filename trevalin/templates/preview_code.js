// The HTML preview of a WAP site: shows one card at a time, as a phone
// shows one card of a deck, and follows the links between cards ("#d-..."
// addresses) and the page menus of split pages. Loads nothing.
(function () {
    'use strict';

    var cards = document.querySelectorAll('.card');
    if (!cards.length) {
        return;
    }
    document.body.classList.add('scripted');

    function show(id) {
        var target = id ? document.getElementById(id) : null;
        if (!target || !target.classList.contains('card')) {
            target = cards[0];
        }
        for (var i = 0; i < cards.length; i++) {
            cards[i].classList.toggle('current', cards[i] === target);
        }
        var screen = document.getElementById('screen');
        if (screen) {
            screen.scrollTop = 0;
        }
    }

    function showFromAddress() {
        var hash = window.location.hash;
        show(hash ? decodeURIComponent(hash.substring(1)) : '');
    }

    window.addEventListener('hashchange', showFromAddress);

    // A page menu of a split page: picking a part goes to its card.
    document.addEventListener('change', function (event) {
        var menu = event.target;
        if (menu && menu.classList && menu.classList.contains('menu') && menu.value) {
            window.location.hash = '#' + menu.value;
        }
    });

    showFromAddress();
}());
