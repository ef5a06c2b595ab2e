; The one-line input field behind every prompt. FieldEditor(bp = the InputField) edits it on the
; row and column where the BIOS cursor stands, and returns al = 1Bh (Esc) or 0Dh (Enter).

FieldEditor:
        mov ah, 03h
        xor bh, bh
        int 10h
        mov [EditStart], dx
        mov byte [EditPosition], 0
        call PaintField
.key:
        xor ah, ah
        int 16h
        mov cl, [bp]                    ; m
        mov ch, [EditPosition]          ; p
        mov bl, ch
        xor bh, bh
        lea di, [bp + 1]
        add di, bx                      ; slot p
        cmp al, 1Bh
        je .escape
        cmp al, 0Dh
        je .done
        cmp ah, ScanDelete
        je .delete
        cmp ah, ScanLeft
        je .left
        cmp ah, ScanRight
        je .right
        cmp ah, ScanInsert
        je .insert
        cmp ah, ScanHome
        je .erase
        cmp ah, ScanEnd
        je .erase
        cmp al, 08h
        je .backspace
        cmp ch, cl
        je .key                         ; no slot left at p
        cmp al, 1Ch
        jl .key                         ; refuses 00h-1Bh and 80h-FFh
        cmp byte [InsertMode], 0
        je .store
        push ax                         ; make room at p: slots p..m-2 move up one
        sub cl, ch
        dec cl
        jz .room
        xor ch, ch
        add di, cx
        mov si, di
        dec si
        std
        rep movsb
        cld
.room:
        call Repaint
        pop ax
        mov bl, [EditPosition]
        xor bh, bh
        lea di, [bp + 1]
        add di, bx
.store:
        mov [di], al
        mov ah, 09h
        mov bx, TypedAttribute
        mov cx, 1
        int 10h
        inc byte [EditPosition]
.cursor:
        call CursorToPosition
        jmp .key
.escape:
        call ClearField
        mov al, 1Bh
.done:
        ret
.left:
        or ch, ch
        jz .key
        cmp ch, cl
        je .trailing                    ; no character at p
        cmp byte [di], 0
        jne .leftMove
.trailing:
        cmp byte [di - 1], ' '
        jne .leftMove
        mov byte [di - 1], 0
.leftMove:
        dec byte [EditPosition]
        jmp .cursor
.right:
        cmp ch, cl
        jae .key
        cmp byte [di], 0
        jne .rightMove
        mov byte [di], ' '
.rightMove:
        inc byte [EditPosition]
        jmp .cursor
.insert:
        xor byte [InsertMode], 1
        jmp .key
.erase:
        call ClearField                 ; Home, End: p and the cursor stay
        call CellOfPosition
        call PaintField
        jmp .key
.backspace:
        or ch, ch
        jz .key
        dec byte [EditPosition]
        dec ch
        dec di
        call CursorToPosition
.delete:
        sub cl, ch                      ; slots p+1..m-1 move down one, slot m-1 empties
        jz .deleted
        dec cl
        xor ch, ch
        mov si, di
        inc si
        rep movsb
        mov byte [di], 0
.deleted:
        call Repaint
        jmp .key

; The field from the start cell again, the cursor back on the cell of p.
Repaint:
        mov dx, [EditStart]
        call PaintField
CursorToPosition:
        call CellOfPosition
        jmp BiosSetCursor

; dx := the cell of slot p.
CellOfPosition:
        mov dx, [EditStart]
        add dl, [EditPosition]
        ret

; m blanks in 71h from cell dx, the entry over them in 70h, the cursor left on cell dx.
PaintField:
        call BiosSetCursor
        mov ax, 0920h
        mov bx, TypedAttribute
        mov cl, [bp]
        xor ch, ch
        int 10h
        push dx
        lea si, [bp + 1]
        mov cl, [bp]
.slot:
        lodsb
        or al, al
        jz .painted
        call BiosSetCursor
        mov ah, 09h
        mov bl, BarAttribute
        push cx
        mov cx, 1
        int 10h
        pop cx
        inc dx
        loop .slot
.painted:
        pop dx
        jmp BiosSetCursor

ClearField:
        lea di, [bp + 1]
        mov cl, [bp]
        xor ch, ch
        xor al, al
        rep stosb
        ret

EditStart:
        dw 0
EditPosition:
        db 0
